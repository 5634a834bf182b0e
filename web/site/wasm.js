// The core's .wasm, compiled while it streams in. The page's head starts that (its one
// inline script, index.html) the moment the browser reads it, ahead of the style sheet and
// this script; `started` is that compile, taken over here. Where it did not start (a host's
// policy without the script's hash), it starts here. Where the host sends another type than
// application/wasm, a browser refuses to compile while streaming: then the bytes are
// compiled once they are all in. A browser without WebAssembly gets a failed promise, as any
// failure here, never an exception.
export async function compileWasm(url, started = globalThis.sveltaraWasm) {
  const options = { credentials: 'same-origin' };
  try {
    return await (started ?? WebAssembly.compileStreaming(fetch(url, options)));
  } catch {
    const response = await fetch(url, options);
    if (!response.ok) throw new Error(`${url} could not be loaded (${response.status})`);
    return WebAssembly.compile(await response.arrayBuffer());
  }
}
