// node run.js SCRIPT: runs the script in a copy of the host under another name, as an application ships it,
// with its standard error stream in a file that the script can read.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const sim = require('../../sim/services');

const script = path.resolve(process.argv[2]);
sim.enterScratchFolder();
sim.install(process.execPath, 'host.exe');
const errorFile = path.resolve('stderr.txt');

const { status } = spawnSync(path.resolve('host.exe'), [script, errorFile], {
  stdio: ['ignore', 1, fs.openSync(errorFile, 'w')],
});
if (status !== 0) {
  console.log(`The host ended with ${status}, after writing:\n${fs.readFileSync(errorFile, 'utf8').slice(-2000)}`);
  process.exitCode = 1;
}
