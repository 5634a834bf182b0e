// Keys as the page's own controls take them.

// True while an input method (Japanese, Chinese) is composing: Enter and Esc then belong to
// the composition, which they commit or cancel, and must not press anything of the page.
// keyCode 229 is what some browsers give instead of isComposing for the key that ends it.
export function composing(event) {
  return event.isComposing || event.keyCode === 229;
}
