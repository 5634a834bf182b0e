// Linked before a WebAssembly test program: its getenv() sees the environment Node runs in,
// as a native program's does.
Module['preRun'] = (Module['preRun'] || []).concat(() => Object.assign(ENV, process.env));
