// The band table: a grid of eight rows, "BMI" and "Result", drawn by the page's HTML (the
// build writes the core's bands in; see web/fill_site.mjs). The row of the last BMI is
// marked selected. A caption (first column) can be edited in place: F2, a second click on
// the focused caption or a double click opens the editor; Enter or leaving it keeps the new
// text, Esc the old one. The report reads the captions as they then are.
import { composing } from './keys.js';

export class BandTable {
  constructor(table) {
    this.body = table.tBodies[0];
    this.rows = [...this.body.rows];
    this.editor = null;
    this.body.addEventListener('keydown', (e) => this.onKey(e));
    this.body.addEventListener('pointerdown', (e) => {
      const cell = e.target.closest('td');
      // A press on the caption that already has the focus edits it, as in a list view.
      this.pressOnFocused = cell !== null && cell === document.activeElement && cell.cellIndex === 0;
    });
    this.body.addEventListener('click', (e) => {
      const cell = e.target.closest('td');
      if (!cell || this.editor) return;
      if (this.pressOnFocused) this.edit(cell);
      else this.focusCell(cell);
    });
    this.body.addEventListener('dblclick', (e) => {
      const cell = e.target.closest('td');
      if (cell && cell.cellIndex === 0 && !this.editor) this.edit(cell);
    });
  }

  // The selected row is scrolled into sight: on a phone the table runs below the screen.
  select(index) {
    this.rows.forEach((row, i) => row.setAttribute('aria-selected', String(i === index)));
    this.rows[index]?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  caption(index) {
    return this.rows[index].cells[0].textContent;
  }

  result(index) {
    return this.rows[index].cells[1].textContent;
  }

  focusCell(cell) {
    for (const other of this.body.querySelectorAll('td')) other.tabIndex = -1;
    cell.tabIndex = 0;
    cell.focus();
  }

  onKey(event) {
    if (this.editor) return;
    const cell = event.target.closest('td');
    if (!cell) return;
    const r = this.rows.indexOf(cell.parentElement);
    const c = cell.cellIndex;
    const last = this.rows.length - 1;
    const moves = {
      ArrowUp: [Math.max(0, r - 1), c], ArrowDown: [Math.min(last, r + 1), c],
      ArrowLeft: [r, 0], ArrowRight: [r, 1], Home: [0, c], End: [last, c],
    };
    if (event.key === 'F2' && c === 0) {
      event.preventDefault();
      this.edit(cell);
    } else if (moves[event.key]) {
      event.preventDefault();
      const [nr, nc] = moves[event.key];
      this.focusCell(this.rows[nr].cells[nc]);
    }
  }

  edit(cell) {
    const old = cell.textContent;
    const input = document.createElement('input');
    input.type = 'text';
    input.value = old;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('aria-label', 'BMI');
    this.editor = input;
    let done = false;
    const finish = (keep, refocus) => {
      if (done) return;
      done = true;
      this.editor = null;
      cell.textContent = keep ? input.value : old;
      if (refocus) this.focusCell(cell);
    };
    input.addEventListener('keydown', (e) => {
      if ((e.key === 'Enter' || e.key === 'Escape') && !composing(e)) {
        e.preventDefault();
        e.stopPropagation();
        finish(e.key === 'Enter', true);
      }
    });
    input.addEventListener('blur', () => finish(true, false));
    cell.textContent = '';
    cell.append(input);
    input.focus();
    input.select();
  }
}
