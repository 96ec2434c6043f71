// The loader would take node's fetch to read the wasm file by its path; it gets it back once the
// module is in, for the tests of the page's fetch.
var vorlaneNodeFetch = globalThis.fetch;
delete globalThis.fetch;
Module["preRun"] = [].concat(Module["preRun"] || [], () => { globalThis.fetch = vorlaneNodeFetch; });
