// The speaker methods and their log file.
'use strict';
const fs = require('fs');
const path = require('path');
const {
  test, equal, observe, probe, probedCalls, unconvertible, loadAddon, startAudioService, makeFolder,
} = require('../addon/harness');

const volume = loadAddon('AppVolume');
const LOG = 'log/20210304_AppVolume.log';
const OPEN = ['CreateInstance', 'GetMultimediaSpeaker', 'ActivateVolume', 'ActivateClient'];

// Started when it is first needed, because until then Wine's own enumerator answers.
let started;
const service = () => (started = started || startAudioService());

// Runs a method on a speaker at this scalar, and answers the service's state.
function run(speaker, method, ...args) {
  service().Configure({ speaker, sessions: [], record: true });
  equal(observe(() => volume[method](...args)), { answer: undefined, lines: [] });
  const state = JSON.parse(service().State());
  equal(state.references, 0);
  return state;
}

// The messages that the action logs.
function logOf(action) {
  probe.StopClock('AppVolume');
  makeFolder('log');
  fs.writeFileSync(LOG, '');
  volume.ShowDebug(1);
  action();
  volume.ShowDebug(0);
  return fs.readFileSync(LOG, 'utf8').split('\r\n').slice(0, -1).map((line) => line.slice(17));
}

test('has its methods in order, and logs nothing at first', () => {
  equal(Object.keys(volume), [
    'Initialization', 'ShowDebug', 'SetSpeakerValue', 'SpeakerUp', 'SpeakerDown', 'GetAppVolume', 'SetAppVolume',
    'SetAppVolumeArray',
  ]);
  makeFolder('log');
  equal(volume.Initialization(), 1);
  equal(fs.readdirSync('log'), []);
});

test("copes with Wine's own enumerator, which has no device", () => {
  equal(logOf(volume.SpeakerUp), ['in_MediaValue', 'pDeviceEnumerator->GetDefaultAudioEndpoint']);
  equal(observe(volume.GetAppVolume), {
    answer: [],
    lines: ["AppVolume::GetAppVolume: Detect Audio Device Isn't Exist"],
  });
});

test('sets the speaker from any number', () => {
  const cases = [
    [[40], 0.4], [[40.7], 0.4], [['100'], 1], [[150], 1], [[-5], 0], [[2 ** 31], 0], [[2 ** 32 + 40], 0.4], [[], 0],
    ...unconvertible.map((value) => [[value], 0]),
  ];
  for (const [args, scalar] of cases) equal(run(0.5, 'SetSpeakerValue', ...args).speaker, Math.fround(scalar));
  equal(run(0.5, 'SetSpeakerValue', 1).calls, [...OPEN, 'SetMasterVolumeLevelScalar']);
});

test('steps by one percent from the rounded reading, within the limits', () => {
  const cases = [[0.53, 0.54, 0.52], [0.456, 0.47, 0.45], [1, 1, 0.99], [0, 0.01, 0]];
  for (const [from, up, down] of cases) {
    equal([run(from, 'SpeakerUp').speaker, run(from, 'SpeakerDown').speaker], [up, down].map(Math.fround));
  }
});

test('a failure at any step is logged, leaks nothing and leaves the speaker alone', () => {
  const texts = {
    CreateInstance: ['CoCreateInstance_error'],
    GetMultimediaSpeaker: ['pDeviceEnumerator->GetDefaultAudioEndpoint'],
    ActivateVolume: ['pDevice->Activate_error_1'],
    ActivateClient: ['pDevice->Activate_error_2'],
    GetMasterVolumeLevelScalar: [],
    SetMasterVolumeLevelScalar: [],
  };
  for (const [call, text] of Object.entries(texts)) {
    for (const method of call.startsWith('Set') ? ['SetSpeakerValue'] : ['SpeakerUp', 'SpeakerDown']) {
      service().FailOnce(call);
      equal(logOf(() => equal(run(0.5, method, 10).speaker, 0.5)), ['in_MediaValue', ...text]);
    }
  }
});

test('appends stamped lines while the switch is exactly 1, and never creates the folder', () => {
  probe.StopClock('AppVolume');
  volume.ShowDebug(1);
  volume.Initialization();
  equal(fs.readdirSync('.'), []);

  makeFolder('log');
  for (const args of [[1], [2], [], [true], [0]]) {
    equal(volume.ShowDebug(...args), undefined);
    equal(observe(volume.Initialization), { answer: 1, lines: [] });
  }
  equal(fs.readFileSync(LOG, 'utf8'), '09:05:03:007 ::  in_Initialization\r\n'.repeat(2));
});

test('builds a long log path whole', () => {
  process.chdir(makeFolder('d'.repeat(250 - process.cwd().length)));
  probe.Intercept('AppVolume', 'fopen', { result: 0, textArgument: 0 });
  logOf(volume.Initialization);
  equal(probedCalls(), [`fopen ${path.resolve(LOG)}`]);
});

test('logs under C:\\LOG when the current directory cannot be had', () => {
  makeFolder('C:\\LOG\\log');
  fs.writeFileSync(`C:\\LOG\\${LOG}`, '');
  probe.Intercept('AppVolume', '_getcwd', { result: 0 });
  equal(logOf(volume.Initialization), []);
  equal(fs.readFileSync(`C:\\LOG\\${LOG}`, 'utf8'), '09:05:03:007 ::  in_Initialization\r\n');
});
