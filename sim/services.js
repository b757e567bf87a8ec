// Starts the stand-ins that the addons talk to, from inside the 64-bit host.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '..');

// No 32-bit host of module version 64 can be had, so the 32-bit addons run as 64-bit builds of their sources.
const addonPath = (name) => path.join(root, name === 'AppVolume' ? 'dist/x64' : 'build/x64/addons', `${name}.node`);
const loadAddon = (name) => require(addonPath(name));

async function eventually(condition) {
  const deadline = Date.now() + 60000;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`Still waiting for ${condition}`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

// Puts the simulated audio service in the place of Core Audio.
function startAudioService() {
  loadAddon('AppVolume');
  const service = loadAddon('AudioService');
  service.Install();
  return service;
}

// Resolves once the server listens. It uses the current directory; see updater/server.cpp.
async function startUpdaterServer(title) {
  const server = spawn(path.join(root, 'build/x64/sim/updater_server.exe'), [title], { stdio: ['ignore', 1, 1] });
  server.ended = new Promise((resolve) => server.on('exit', resolve));
  await eventually(() => server.exitCode !== null || loadAddon('UpdaterLink').FindWindowProcess(title) === 1);
  if (server.exitCode !== null) throw new Error('The updater server did not start');
  return server;
}

// Creates the folder with its parents, and answers it.
function makeFolder(folder) {
  if (!fs.existsSync(folder)) fs.mkdirSync(path.join(makeFolder(path.dirname(folder)), path.basename(folder)));
  return folder;
}

// Makes a new folder the current directory. Its path is ASCII wherever the project lies, and it goes when
// the prefix is next started.
function enterScratchFolder() {
  process.chdir(fs.mkdtempSync(makeFolder('C:\\scratch') + path.sep));
}

// Copies a file, creating the folders of its new path.
function install(source, target) {
  makeFolder(path.dirname(target));
  fs.writeFileSync(target, fs.readFileSync(source));
}

module.exports = {
  root, addonPath, loadAddon, eventually, startAudioService, startUpdaterServer, makeFolder,
  enterScratchFolder, install,
};
