// Drives the three addons. It expects them on the module path, and the installation as the current directory.
// In an application, AppVolume runs in a 64-bit host and the other two in a 32-bit one.
'use strict';
const assert = require('assert');
const path = require('path');

const MouseBridge = require('MouseBridge.node');
assert.strictEqual(MouseBridge.Initialization(), 1);
console.log('MouseBridge: mousecore.dll is loaded');

const AppVolume = require('AppVolume.node');
const listSessions = () => AppVolume.GetAppVolume().filter(Boolean); // The list can have holes.
const describe = (sessions) => sessions.map((s) => `${path.basename(s.filepath)} ${s.percent}%`).join(', ');
AppVolume.SetSpeakerValue(40);
const sessions = listSessions();
console.log(`AppVolume:   ${describe(sessions)}`);
for (const session of sessions) {
  assert.strictEqual(AppVolume.SetAppVolume({ ...session, percent: session.percent / 2 }), 1);
}
console.log(`  halved:    ${describe(listSessions())}`);

const UpdaterLink = require('UpdaterLink.node');
assert.strictEqual(UpdaterLink.FindWindowProcess('Updater'), 1);
const reply = UpdaterLink.SendMessageToServer(0, 'any update?');
assert.ok(reply.startsWith('version'), reply); // A failure comes as a text too.
console.log(`UpdaterLink: the server says "${reply}"`);
assert.strictEqual(UpdaterLink.TerminateProcess('Updater'), 'Exit App Updater Server');
console.log('  and is then terminated');
