// A test runner for Node.js 10, which has none. A suite is started through run.js.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const sim = require('../../sim/services');

const probe = sim.loadAddon('Probe');
const errorFile = process.argv[2];
const tests = [];

// Tests run in the order in which they are defined, each in an empty folder.
const test = (name, body) => tests.push({ name, body });

async function runTests() {
  let failed = 0;
  for (const { name, body } of tests) {
    try {
      sim.enterScratchFolder();
      await body();
    } catch (error) {
      console.log(`FAILED: ${name}\n${error.stack}`);
      failed += 1;
    }
    probe.Finish();
  }
  console.log(`${tests.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 && tests.length > 0 ? 0 : 1);
}
process.exitCode = 1; // In case a test waits for something that never comes.
setImmediate(runTests);

// Runs the action, and answers its answer and its debug lines, each as "Function: message".
// The file and line that a debug line names must be those of a statement that writes one.
function observe(action) {
  const start = fs.statSync(errorFile).size;
  const answer = action();
  const text = fs.readFileSync(errorFile).slice(start).toString().replace(/\r\n/g, '\n');
  const lines = text.split(/^(?=System \[)/m).filter(Boolean).map((line) => {
    const [, file, name, number, message] = /^System \[([\w/.]+):([\w:]+)\(\) (\d+)\]: (.*)\n$/s.exec(line);
    assert.ok(fs.readFileSync(path.join(sim.root, file), 'utf8').split('\n')[number - 1].includes('DEBUG_LINE('), line);
    const source = name === 'WriteLogString' ? 'writelog' : name.split(':')[0].toLowerCase();
    assert.strictEqual(path.basename(file, '.cpp'), source);
    return `${name}: ${message}`;
  });
  return { answer, lines };
}

// The calls that the probe has seen, as "function firstArgument". Ends its interceptions.
const probedCalls = () => probe.Finish().split('\n').filter(Boolean);

// Values whose conversion throws.
const unconvertible = [Symbol('no text'), { toString: () => assert.fail('thrown on purpose') }];

module.exports = { test, equal: assert.deepStrictEqual, observe, probe, probedCalls, unconvertible, ...sim };
