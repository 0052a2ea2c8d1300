// Under Node the module reads its wasm beside itself (Node's fetch takes no file paths).
if (typeof process == "object" && typeof require == "function" && !Module["wasmBinary"])
  Module["wasmBinary"] = require("fs").readFileSync(require("path").join(__dirname, "leapling.wasm"));
