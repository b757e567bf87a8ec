// A real 32-bit host of a later module version takes each addon's record, and only then refuses it.
'use strict';
const assert = require('assert');

assert.strictEqual(process.arch, 'ia32');
for (const name of ['MouseBridge', 'UpdaterLink']) {
  assert.throws(() => require(`../../dist/x86/${name}.node`), /using\s+NODE_MODULE_VERSION 64\./);
}
