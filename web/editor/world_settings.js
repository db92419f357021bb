// The palette and the dials, edited in place: each change is handed to
// `take` as a whole new model, as every other step is.
import { standardColours, worldLimits } from './editor-world_limits.js';

const hex = (colour) => '#' + colour.toString(16).padStart(6, '0');

function numberInput(label, value, low, high, onChange) {
  const input = document.createElement('input');
  input.type = 'number';
  input.min = low;
  input.max = high;
  input.value = value;
  input.setAttribute('aria-label', label);
  input.addEventListener('change', () => {
    const v = Math.round(Number(input.value));
    if (Number.isFinite(v) && v >= low && v <= high) onChange(v);
    else input.value = value;
  });
  return input;
}

function colourSelect(label, value, onChange) {
  const select = document.createElement('select');
  select.setAttribute('aria-label', label);
  standardColours.forEach((colour, c) => {
    const option = document.createElement('option');
    option.value = c;
    option.textContent = `${c} ${hex(colour)}`;
    select.append(option);
  });
  select.value = value;
  select.style.borderLeft = `1.2em solid ${hex(standardColours[value])}`;
  select.addEventListener('change', () => onChange(Number(select.value)));
  return select;
}

function button(text, onClick, disabled = false) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.disabled = disabled;
  b.addEventListener('click', onClick);
  return b;
}

// Fills `box` with the model's palette and dials; `edit(change)` takes a
// function that changes a copy of the model.
export function showWorldSettings(box, model, edit) {
  const palette = document.createElement('p');
  palette.append('Palette: ');
  model.palette.forEach((colour, i) => {
    palette.append(colourSelect(`attribute ${i + 1}`, colour, (v) => edit((m) => { m.palette[i] = v; })), ' ');
  });
  palette.append(
    button('Fewer', () => edit((m) => { m.palette.pop(); }), model.palette.length === 0),
    ' ',
    button('More', () => edit((m) => { m.palette.push(m.palette.length + 1); }),
      model.palette.length >= worldLimits.paletteEntries));

  const dials = document.createElement('div');
  model.dials.forEach((dial, i) => {
    const row = document.createElement('p');
    const names = ['x', 'y', 'radius'];
    row.append(`Dial ${i + 1}${i === 1 ? ' (heading)' : ''}: `);
    names.forEach((name, k) => {
      row.append(numberInput(`dial ${i + 1} ${name}`, dial[k], -32768, 32767, (v) => edit((m) => { m.dials[i][k] = v; })), ' ');
    });
    row.append(numberInput(`dial ${i + 1} colour attribute`, dial[3], 0, worldLimits.colours,
      (v) => edit((m) => { m.dials[i][3] = v; })), ' ');
    row.append(button(`Remove dial ${i + 1}`, () => edit((m) => { m.dials.splice(i, 1); }),
      model.dials.length <= worldLimits.minDials));
    dials.append(row);
  });
  dials.append(button('Add a dial', () => edit((m) => { m.dials.push([160, 180, 10, 3]); }),
    model.dials.length >= worldLimits.dials));
  box.replaceChildren(palette, dials);
}
