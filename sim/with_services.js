// node with_services.js SCRIPT: runs a script in the folder of an installed application, with the simulated
// audio service and updater server around it.
'use strict';
const fs = require('fs');
const Module = require('module');
const path = require('path');
const sim = require('./services');

async function main(script) {
  sim.enterScratchFolder();
  sim.install(path.join(sim.root, 'dist/x64/mousecore.dll'), 'backend/protocol/Ferrule/DllSDK/mousecore.dll');
  process.env.NODE_PATH = ['AppVolume', 'MouseBridge'].map((name) => path.dirname(sim.addonPath(name))).join(';');
  Module._initPaths();

  fs.writeFileSync('reply', 'version 2.7 is available');
  const server = await sim.startUpdaterServer('Updater');
  sim.startAudioService().Configure({
    speaker: 0.5,
    sessions: [{ processid: 0, volume: 1, system: true }, { processid: server.pid, volume: 0.8 }],
  });

  console.log('\n-- A script and the addons in Node.js 10. The audio service and the updater are simulated. --');
  require(script);
}

main(path.resolve(process.argv[2])).catch((error) => {
  console.log(error.stack);
  process.exit(1);
});
