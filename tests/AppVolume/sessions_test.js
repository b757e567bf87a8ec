// The session list and its setters.
'use strict';
const {
  test, equal, observe, probe, probedCalls, unconvertible, loadAddon, startAudioService,
} = require('../addon/harness');

const volume = loadAddon('AppVolume');
const service = startAudioService();
const state = () => JSON.parse(service.State());
const percents = () => state().volumes.map((scalar) => Math.round(scalar * 100));
const linesOf = (method, ...messages) => messages.map((message) => `AppVolume::${method}: ${message}`);

const NO_PROCESS = 0x7ffffff0;
const SYSTEM = { filepath: 'System Sounds', percent: 10, processid: 0 };
const HOST = { filepath: process.execPath, percent: 20, processid: process.pid };
const GONE = { filepath: '', percent: 30, processid: NO_PROCESS };
const HOST_AGAIN = { ...HOST, percent: 40 };

function configure() {
  service.Configure({
    speaker: 1,
    record: true,
    sessions: [SYSTEM, HOST, GONE, HOST_AGAIN].map((session) => ({
      processid: session.processid,
      volume: session.percent / 100,
      system: session === SYSTEM,
    })),
  });
}

function list() {
  configure();
  return volume.GetAppVolume();
}

test('the setters reach nothing before the first list', () => {
  configure();
  equal([volume.SetAppVolume(HOST), volume.SetAppVolumeArray([HOST]), state().calls], [0, undefined, []]);
});

test('lists every session, and keeps one reference to each and no process handle', () => {
  probe.Intercept('AppVolume', 'CloseHandle', {});
  const { answer, lines } = observe(list);
  equal([answer, lines], [[SYSTEM, HOST, GONE, HOST_AGAIN], []]);
  equal(Object.keys(answer[0]), ['filepath', 'percent', 'processid']);
  equal(probedCalls().length, 2);
  list();
  equal(state().references, 4);

  probe.Intercept('AppVolume', 'K32GetModuleFileNameExA', { result: 0 });
  equal(list()[1], { ...HOST, filepath: '' });
});

test('a failure at any step of the list leaks nothing', () => {
  const noDevice = linesOf('GetAppVolume', "Detect Audio Device Isn't Exist");
  const withHole = [SYSTEM, , GONE, HOST_AGAIN];
  const cases = [
    ['CreateInstance', [], 4, noDevice], ['GetConsoleSpeaker', [], 4, noDevice],
    ['ActivateManager', [], 0], ['GetSessionEnumerator', [], 0], ['GetCount', [], 0],
    ['GetAudioSessionControl', [SYSTEM, HOST, GONE, HOST_AGAIN], 4],
    ...['GetSession', 'QueryControl', 'GetProcessId', 'QueryVolume', 'GetMasterVolume']
      .map((call) => [`${call}(1)`, withHole, 3]),
  ];
  for (const [call, answer, records, lines = []] of cases) {
    list();
    service.FailOnce(call);
    equal(observe(list), { answer, lines }, call);
    equal([state().calls.includes(call), state().references], [true, records], call);
    equal(volume.SetAppVolume(GONE), records > 0 ? 1 : 0, call);
  }
});

test('every percent lists as it was set', () => {
  list();
  for (let percent = 0; percent <= 100; percent += 1) {
    equal(volume.SetAppVolume({ ...GONE, percent }), 1);
    equal([volume.GetAppVolume()[2].percent, state().volumes[2]], [percent, Math.fround(percent / 100)]);
  }
});

test('both setters choose by process id, else by path, and set only what is valid', () => {
  const unchanged = [10, 20, 30, 40];
  const cases = [
    [{ percent: 55, processid: NO_PROCESS, filepath: HOST.filepath }, 1, [10, 20, 55, 40]],
    [{ percent: '55', processid: `${process.pid}` }, 1, [10, 55, 30, 40]],
    [{ percent: 100.9, filepath: HOST.filepath }, 1, [10, 100, 30, 40]],
    [{ percent: -0.9, processid: 1, filepath: '' }, 1, [10, 20, 0, 40]],
    [{ percent: 55, filepath: HOST.filepath.toUpperCase() }, 0, unchanged],
    [{ percent: 55, processid: 2 ** 32 }, 0, unchanged],
    [{ percent: 55, processid: unconvertible[0], filepath: 'other' }, 0, unchanged],
    ...[101, -1, 2 ** 32 + 5, undefined, ...unconvertible].map((percent) => [{ ...HOST, percent }, -1, unchanged]),
  ];
  for (const [session, answer, expected] of cases) {
    list();
    equal([volume.SetAppVolume(session), percents()], [answer, expected]);
    list();
    equal([volume.SetAppVolumeArray([session]), percents(), state().references], [undefined, expected, 4]);
  }
});

test('a session that cannot be set answers -1', () => {
  for (const call of ['QueryVolume(1)', 'SetMasterVolume(1)']) {
    list();
    service.FailOnce(call);
    const { answer, lines } = observe(() => volume.SetAppVolume({ ...HOST, percent: 55 }));
    equal([answer, percents()[1], state().references], [-1, 20, 4]);
    equal(lines.pop().includes('SUCCEEDED'), call.startsWith('Set'));
  }
});

test('SetAppVolume tells each step', () => {
  list();
  const expectLines = (session, ...messages) =>
    equal(observe(() => volume.SetAppVolume(session)).lines,
      linesOf('SetAppVolume', 'SetAppVolume : Begin\n', ...messages));
  const twice = (text) => [text, text];
  expectLines({ percent: 5, processid: 0, filepath: '%s' },
    ...twice('ipercent:5 , path:%s \n'), 'Process Id is Equal of global', 'appvolumecontrol2 SUCCEEDED\n');
  expectLines({ filepath: 'System Sounds' },
    ...twice('ipercent:-2147483648 , path:System Sounds \n'), 'Filepath is Equal of global',
    'appvolumecontrol2 SUCCEEDED\n');
  expectLines({ percent: 5, filepath: 'x'.repeat(600) }, ...twice(`ipercent:5 , path:${'x'.repeat(493)}`));
  for (const value of [undefined, null, 5]) {
    expectLines(value, 'object is incoorect! \n');
    equal(volume.SetAppVolume(value), -1);
  }
});

test('SetAppVolumeArray passes over what is no session, and tells each step', () => {
  list();
  const sessions = [{ percent: 1, processid: 0 }, 5, , { percent: 2 }, { percent: 3, filepath: '' }];
  equal(observe(() => volume.SetAppVolumeArray(sessions)).lines, linesOf('SetAppVolumeArray',
    'SetAppVolumeArray : Begin\n', 'iLength:5 \n',
    'index:0 , ipercent:1 , path:undefined \n', 'Process Id is Equal of global',
    'index:3 , ipercent:2 , path:undefined \n',
    'index:4 , ipercent:3 , path: \n', 'Filepath is Equal of global'));
  equal(percents(), [1, 20, 3, 40]);
  equal(observe(() => volume.SetAppVolumeArray({})), {
    answer: -1,
    lines: linesOf('SetAppVolumeArray', 'SetAppVolumeArray : Begin\n', 'object is incoorect! \n'),
  });
});

test('getters that list again or throw do no harm', () => {
  list();
  const relisting = { processid: NO_PROCESS, get percent() { return volume.GetAppVolume().length; } };
  const throwing = new Proxy({}, { get() { throw new Error('on purpose'); } });
  equal([volume.SetAppVolume(relisting), volume.SetAppVolume(throwing), percents()], [1, 0, [10, 20, 4, 40]]);

  list();
  const sessions = Object.defineProperty([throwing, 0, relisting], 1, { get: () => throwing.anything });
  equal([volume.SetAppVolumeArray(sessions), percents(), state().references], [undefined, [10, 20, 4, 40], 4]);
});

// Last, because from here on any call into the service makes the host end with an error.
test('the table makes no call into COM when the process ends', () => {
  list();
  service.Close();
});
