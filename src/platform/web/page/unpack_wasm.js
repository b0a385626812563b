// The self-contained page only: the game's WebAssembly is in the page itself,
// gzip-compressed and in base64 (a third of its size), and is unpacked and
// instantiated here, so that nothing is fetched, not even from the disk.
'use strict';

(function () {
  const kPackedWasm = '/*PACKED_WASM*/';
  Module.instantiateWasm = (imports, receive) => {
    if (typeof DecompressionStream !== 'function') {
      Module.onAbort('this browser cannot unpack the game (it has no DecompressionStream); open its served page');
      return {};
    }
    const packed = Uint8Array.from(atob(kPackedWasm), (c) => c.charCodeAt(0));
    new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((made) => receive(made.instance, made.module))
      .catch((error) => Module.onAbort(String((error && error.message) || error)));
    return {};  // the exports come later, through receive
  };
})();
