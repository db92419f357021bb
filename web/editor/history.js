// Undo and redo of every step the editor takes: each step is a whole
// model, kept as JSON so that no later change reaches a kept one.
export class History {
  constructor(model) {
    this.past = [];
    this.future = [];
    this.current = JSON.stringify(model);
  }

  model() {
    return JSON.parse(this.current);
  }

  push(model) {
    this.past.push(this.current);
    this.future = [];
    this.current = JSON.stringify(model);
  }

  undo() {
    if (!this.past.length) return false;
    this.future.push(this.current);
    this.current = this.past.pop();
    return true;
  }

  redo() {
    if (!this.future.length) return false;
    this.past.push(this.current);
    this.current = this.future.pop();
    return true;
  }
}
