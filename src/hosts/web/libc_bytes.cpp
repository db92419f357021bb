// The page's and the web tools' memchr and memcmp, in place of the C
// library's (byte_search.h says why): the linker takes a definition from an
// object file before it looks in libc. No string header here: the C++
// library's const overloads of memchr would clash with this definition.
#include "hosts/web/byte_search.h"

extern "C" void* memchr(const void* s, int c, size_t n) {
    const uint8_t* found = tarnwick::web::findByte(static_cast<const uint8_t*>(s), static_cast<uint8_t>(c), n);
    return const_cast<uint8_t*>(found);
}

extern "C" int memcmp(const void* a, const void* b, size_t n) {
    return tarnwick::web::compareBytes(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b), n);
}
