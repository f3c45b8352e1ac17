// The worker's message handler: each message names a bounded work and its
// input; the module answers through postMessage (web/study_worker.cpp).
self.onmessage = event => {
  Module.ccall("grafelioRunWork", null, ["string", "string"], [event.data.name, event.data.input]);
};
