'use strict';
const fs = require('fs');
const {
  test, equal, observe, probe, probedCalls, unconvertible, loadAddon, eventually, startUpdaterServer,
} = require('../addon/harness');

const link = loadAddon('UpdaterLink');
const TITLE = 'Updater under test';
const NOT_FOUND = 'Not Found Updater App Server!!!';

const linesOf = (method, ...messages) => messages.map((message) => `UpdaterLink::${method}: ${message}`);
const intercept = (name, options = {}) => probe.Intercept('UpdaterLink', name, options);
const names = (calls) => calls.map((call) => call.split(' ')[0]);

function testWithServer(name, body) {
  test(name, async () => {
    const server = await startUpdaterServer(TITLE);
    try {
      await body(server);
    } finally {
      server.kill();
      await server.ended;
      await eventually(() => link.FindWindowProcess(TITLE) === 0);
    }
  });
}

// Sends, expects the answer with its debug line, and answers the probed calls.
function expectAnswer(args, answer) {
  for (const name of ['WSAStartup', 'socket', 'closesocket', 'WSACleanup']) intercept(name);
  equal(observe(() => link.SendMessageToServer(...args)), { answer, lines: linesOf('SendMessageToServer', answer) });
  return probedCalls();
}

async function received() {
  await eventually(() => fs.existsSync('received'));
  const bytes = fs.readFileSync('received', 'utf8');
  fs.unlinkSync('received');
  return bytes;
}

const ALL_RELEASED = ['WSAStartup', 'socket', 'closesocket', 'WSACleanup'];

test('has its methods in order', () => {
  equal(Object.keys(link),
    ['Initialization', 'Executefile', 'SendMessageToServer', 'FindWindowProcess', 'TerminateProcess']);
  equal(observe(() => link.Initialization(7)), { answer: 1, lines: linesOf('Initialization', 'in_Initialization') });
});

test('Executefile logs its argument as an unsigned number', () => {
  const cases = [
    [[255], 'ff'], [[-1], 'ffffffff'], [[3.9], '3'], [['12'], 'c'], [[2 ** 32], '0'], [[], '0'],
    ...unconvertible.map((value) => [[value], '0']),
  ];
  for (const [args, hex] of cases) {
    equal(observe(() => link.Executefile(...args)), {
      answer: undefined,
      lines: linesOf('Executefile', 'Executefile', `iProfile:${hex}`),
    });
  }
});

testWithServer('carries a request and one reply, and closes with END', async () => {
  const cases = [
    { args: ['unused', 'größe %s\r\n'], reply: 'OK %n', answer: 'OK %n', sent: 'größe %s\r\n' },
    { args: ['only one'], reply: 'ja\0nein', answer: 'ja', sent: 'undefined' },
    { args: [0, 'q'.repeat(1023)], reply: 'r'.repeat(100), answer: 'r'.repeat(100), sent: 'q'.repeat(1023) },
    { args: [0, ''], reply: '', answer: '', sent: '' },
    { args: [0, unconvertible[0]], reply: 'é', answer: 'é', sent: '' },
  ];
  for (const { args, reply, answer, sent } of cases) {
    fs.writeFileSync('reply', reply);
    equal(names(expectAnswer(args, answer)), ALL_RELEASED);
    equal(await received(), `${sent}END`);
  }
  fs.writeFileSync('reply', 'r'.repeat(150));
  expectAnswer([0, 'more'], 'r'.repeat(100));
});

testWithServer('gives a stuck server 10 s to accept and 10 s to reply', async () => {
  probe.ExpireWait('UpdaterLink', 2);
  const calls = expectAnswer([0, 'hello'], 'ClientSocket receive timed out!');
  equal(calls.slice(2, 4), ['select 10000', 'select 10000']);
  equal(names(calls.slice(4)), ['closesocket', 'WSACleanup']);
  equal(await received(), 'helloEND');

  probe.ExpireWait('UpdaterLink', 1);
  equal(names(expectAnswer([0, 'hello'], 'ClientSocket connect failed!').slice(2)),
    ['select', 'closesocket', 'WSACleanup']);
  equal(await received(), '');
});

test('each failure before the exchange has its text and releases what there is', () => {
  equal(expectAnswer([0, 'é'.repeat(512)], 'Request is too long!'), []);
  equal(names(expectAnswer([0, 'x'], 'ClientSocket connect failed!')), ALL_RELEASED);

  // The injected call shows twice: once watched, once changed.
  intercept('WSAStartup', { result: 10091 });
  equal(expectAnswer([0, 'x'], 'WSAStartup Failed!'), ['WSAStartup 514', 'WSAStartup 514']);
  intercept('WSAStartup', { firstArgument: 0x0101 });
  equal(names(expectAnswer([0, 'x'], 'WSADATA version is not correct!')), ['WSAStartup', 'WSAStartup', 'WSACleanup']);
  intercept('socket', { result: -1 });
  equal(names(expectAnswer([0, 'x'], 'create clientSocket failed!')), ['WSAStartup', 'socket', 'socket', 'WSACleanup']);
});

const STEPS = ['FindWindow', 'GetWindowThreadProcessId', 'OpenProcess PROCESS_TERMINATE', 'TerminateProcess'];

function expectTermination(title, answer, steps) {
  equal(observe(() => link.TerminateProcess(title)), {
    answer,
    lines: linesOf('TerminateProcess', ...STEPS.slice(0, steps)),
  });
}

testWithServer('finds the server by its title and ends it with exit code 4', async (server) => {
  equal(observe(() => link.FindWindowProcess(TITLE)), { answer: 1, lines: [] });
  equal([link.FindWindowProcess('Updater'), link.FindWindowProcess()], [0, 0]);
  expectTermination('Updater', NOT_FOUND, 1);

  intercept('OpenProcess');
  intercept('CloseHandle');
  expectTermination(TITLE, 'Exit App Updater Server', 4);
  const calls = probedCalls();
  equal([calls[0], ...names(calls.slice(1))], ['OpenProcess 1', 'CloseHandle']);
  equal(await server.ended, 4);
});

testWithServer('a termination that fails says so and leaves no handle', () => {
  const cases = [['GetWindowThreadProcessId', 3, []], ['OpenProcess', 3, []], ['TerminateProcess', 4, ['CloseHandle']]];
  for (const [failing, steps, cleanUp] of cases) {
    intercept(failing, { result: 0 });
    intercept('CloseHandle');
    expectTermination(TITLE, 'Terminate Updater App Server Failed!', steps);
    equal(names(probedCalls()), [failing, ...cleanUp]);
  }
  equal(link.FindWindowProcess(TITLE), 1);
});

test('an empty title is not even looked up for termination', () => {
  intercept('FindWindowA', { result: 0 });
  for (const title of ['', ...unconvertible]) expectTermination(title, NOT_FOUND, 1);
  equal(probedCalls(), []);
});
