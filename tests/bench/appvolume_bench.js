// Whether the time of GetAppVolume grows in step with the number of sessions.
'use strict';
const assert = require('assert');
const sim = require('../../sim/services');

const volume = sim.loadAddon('AppVolume');
const service = sim.startAudioService();

function millisecondsFor(count) {
  service.Configure({ speaker: 1, sessions: Array(count).fill({ processid: process.pid, volume: 0.5 }) });
  const start = process.hrtime();
  const listed = volume.GetAppVolume();
  const [seconds, nanoseconds] = process.hrtime(start);
  assert.strictEqual(listed.filter((session) => session.filepath).length, count);
  return seconds * 1e3 + nanoseconds / 1e6;
}

// The two sizes take turns, and the median of the rounds counts.
const rounds = Array.from({ length: 15 }, () => {
  const [few, many] = [100, 1000].map(millisecondsFor);
  return { few, many, ratio: many / few };
});
const { few, many, ratio } = rounds.sort((a, b) => a.ratio - b.ratio)[7];
const verdict = ratio <= 12 ? 'ok' : 'MISSED';
console.log(`${'GetAppVolume with 1,000 sessions, against 100'.padEnd(52)} ${ratio.toFixed(2)} (at most 12)   ` +
  `${verdict.padEnd(6)} ${many.toFixed(0)} against ${few.toFixed(0)} ms`);
process.exitCode = ratio <= 12 ? 0 : 1;
