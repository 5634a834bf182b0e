// The core's .wasm, fetched (the page's preload answers where the browser lets it) and
// compiled while it streams in. The page starts this first, so that the compile runs while
// the page attaches its handlers and imports the core's loader, rather than after; the
// fetch goes straight to the compiler, with no turn of the page's script in between.
// Where the host sends another type than application/wasm, a browser refuses to compile
// while streaming: then the bytes are compiled once they are all in. A browser without
// WebAssembly gets a failed promise, as any failure here, never an exception.
export async function compileWasm(url) {
  const options = { credentials: 'same-origin' };
  try {
    return await WebAssembly.compileStreaming(fetch(url, options));
  } catch {
    const response = await fetch(url, options);
    if (!response.ok) throw new Error(`${url} could not be loaded (${response.status})`);
    return WebAssembly.compile(await response.arrayBuffer());
  }
}
