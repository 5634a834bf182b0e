// The two modal dialogs: the error display and the save dialog. Both give the focus back
// to the control that had it when they close. They open one at a time, in the order asked
// for: a dialog is never replaced by another, nor opened again while open.
import { composing } from './keys.js';

let turns = Promise.resolve();

// Runs `open` (which resolves once its dialog has closed) after every dialog asked for
// before it has closed.
function inTurn(open) {
  const turn = turns.then(open);
  turns = turn.catch(() => {});
  return turn;
}

function restoreFocusOnClose(dialog) {
  const before = document.activeElement;
  dialog.addEventListener('close', () => {
    if (before && before.isConnected && typeof before.focus === 'function') before.focus();
  }, { once: true });
}

// The application's error display: the message in a modal alert captioned with the
// window caption, one OK button. Resolves once it is closed.
export function showError(caption, message) {
  return inTurn(() => {
    const dialog = document.getElementById('ErrorDisplay');
    document.getElementById('ErrorCaption').textContent = caption;
    document.getElementById('ErrorText').textContent = message;
    const ok = document.getElementById('ErrorOk');
    restoreFocusOnClose(dialog);
    return new Promise((resolve) => {
      const close = () => dialog.close();
      ok.addEventListener('click', close);
      dialog.addEventListener('close', () => {
        ok.removeEventListener('click', close);
        resolve();
      }, { once: true });
      dialog.showModal();
      ok.focus();
    });
  });
}

// The save dialog's settings live as long as the page; the name box starts empty at every
// opening and the type list offers the type of the last confirmed save.
export class SaveDialog {
  constructor() {
    this.filterIndex = 1;
    this.busy = false;
    this.dialog = document.getElementById('SaveDialog1');
    this.name = document.getElementById('SaveFileName');
    this.type = document.getElementById('SaveFileType');
  }

  // Resolves to {name, filterIndex} when the user confirms, to null on cancel, and to null
  // at once when the dialog is open or waiting to open already (a second quick click).
  // `fileNameFor(typed, filterIndex)` gives the file name a typed name becomes, "" when
  // nothing usable remains (the dialog then stays open and says why beside the box).
  // `deliver({name, filterIndex})` runs within the confirming click or key press itself,
  // as what needs the user's activation must; if it throws, the promise rejects.
  execute(fileNameFor, deliver = () => {}) {
    if (this.busy) return Promise.resolve(null);
    this.busy = true;
    const done = inTurn(() => this.open(fileNameFor, deliver));
    done.finally(() => { this.busy = false; }).catch(() => {});
    return done;
  }

  // Says why a name cannot be used, beside the box and as its description; or nothing.
  showNameError(shown) {
    const error = document.getElementById('SaveFileNameError');
    error.hidden = !shown;
    if (shown) {
      this.name.setAttribute('aria-describedby', error.id);
      this.name.setAttribute('aria-invalid', 'true');
    } else {
      this.name.removeAttribute('aria-describedby');
      this.name.removeAttribute('aria-invalid');
    }
  }

  open(fileNameFor, deliver) {
    const { dialog, name, type } = this;
    name.value = '';
    type.value = String(this.filterIndex);
    this.showNameError(false);
    restoreFocusOnClose(dialog);
    return new Promise((resolve, reject) => {
      let result = null;
      let failure = null;
      const confirm = () => {
        const index = Number(type.value);
        const chosen = fileNameFor(name.value, index);
        if (chosen === '') {
          this.showNameError(true);
          name.focus();
          return;
        }
        this.filterIndex = index;
        result = { name: chosen, filterIndex: index };
        try {
          deliver(result);
        } catch (e) {
          failure = e;
        }
        dialog.close();
      };
      const typing = () => this.showNameError(false);
      const cancel = () => dialog.close();
      const onKey = (event) => {
        // Enter confirms from the name box, as the system dialog's default button does;
        // not while an input method composes, where it commits the composition.
        if (event.key === 'Enter' && event.target === name && !composing(event)) {
          event.preventDefault();
          confirm();
        }
      };
      const ok = document.getElementById('SaveConfirm');
      const no = document.getElementById('SaveCancel');
      ok.addEventListener('click', confirm);
      no.addEventListener('click', cancel);
      name.addEventListener('input', typing);
      dialog.addEventListener('keydown', onKey);
      dialog.addEventListener('close', () => {
        ok.removeEventListener('click', confirm);
        no.removeEventListener('click', cancel);
        name.removeEventListener('input', typing);
        dialog.removeEventListener('keydown', onKey);
        if (failure) reject(failure);
        else resolve(result);
      }, { once: true });
      dialog.showModal();
      name.focus();
    });
  }
}
