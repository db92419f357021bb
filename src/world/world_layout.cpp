/*
 * Words the names that problems give to records and values, from the layout's names and a number.
 * recordName hands a single-field section to valueName, so both give the same phrase.
 */
#include "world/world_layout.h"

namespace tarnwick {

namespace {

std::string numbered(const char* what, int64_t number) { return std::string(what) + " " + std::to_string(number); }

}  // namespace

std::string recordName(const SectionLayout& section, int64_t number) {
    if (section.fields.size() == 1) return valueName(section, section.fields.front(), number);
    return numbered(section.record, number);
}

std::string valueName(const SectionLayout& section, const FieldLayout& field, int64_t number, int64_t item) {
    const std::string record = numbered(section.record, number);
    // item plays no part here: layoutHolds lets a list stand only after a count.
    if (section.fields.size() == 1) return std::string("the ") + field.name + " of " + record;
    const std::string name = record + "'s " + field.name;
    return field.role == FieldRole::Listed ? name + " " + std::to_string(item) : name;
}

}  // namespace tarnwick
