'use strict';
const fs = require('fs');
const path = require('path');
const {
  test, equal, observe, probe, probedCalls, unconvertible, loadAddon, install, root,
} = require('../addon/harness');

const bridge = loadAddon('MouseBridge');
const library = path.join(root, 'dist/x64/mousecore.dll');
const DEVELOPMENT = 'backend\\protocol\\Ferrule\\DllSDK\\mousecore.dll';
const PACKAGED = `resources\\app\\${DEVELOPMENT}`;
const ENTRY_POINTS = [
  'Get_device_status', 'Close_device', 'Get_fw_version', 'Get_bl_version', 'Capture_cb_data', 'Device_change_message',
  'Get_dll_version', 'Set_performance_settings', 'Update_lighting_settings', 'Set_button_settings',
  'Start_device_listener',
];

function expectInitialization(libraryPath, answer) {
  equal(observe(() => bridge.Initialization('ignored')), {
    answer,
    lines: [
      'MouseBridge::Initialization: in_Initialization',
      'WriteLogString: DriverInit',
      `WriteLogString: ${`MouseBridge-strPath:${libraryPath}`.slice(0, 1023)}`,
      ...(answer === 1 ? [] : ['WriteLogString: MouseBridge-LoadLibrary_Fail']),
      'WriteLogString: MouseBridge-DriverInit_end',
    ],
  });
}

test('has its methods, in order and by name', () => {
  equal(Object.keys(bridge), ['Initialization', 'DllPath']);
  equal(bridge.DllPath.name, 'DllPath');
});

test('answers 0 for a missing library and for one of the other width', () => {
  expectInitialization(DEVELOPMENT, 0);
  install(path.join(root, 'dist/x86/mousecore.dll'), DEVELOPMENT);
  expectInitialization(DEVELOPMENT, 0);
  equal(probe.IsLoaded('mousecore.dll'), 0);
});

test('takes any entry named resources for the packaged layout, if it can read the directory', () => {
  fs.writeFileSync('resources', '');
  expectInitialization(PACKAGED, 0);
  probe.Intercept('MouseBridge', '_getcwd', { result: 0 });
  expectInitialization(DEVELOPMENT, 0);
});

for (const layout of [DEVELOPMENT, PACKAGED]) {
  test(`loads ${layout} and binds eleven entry points each time`, () => {
    install(library, layout);
    probe.Intercept('MouseBridge', 'GetProcAddress', { textArgument: 1 });
    expectInitialization(layout, 1);
    expectInitialization(layout, 1);
    equal(probedCalls(), [...ENTRY_POINTS, ...ENTRY_POINTS].map((name) => `GetProcAddress ${name}`));
    equal(probe.IsLoaded(path.resolve(layout)), 1);
  });
}

test('loads the path that was set, unchanged, and keeps it loaded', () => {
  const chosen = path.resolve('100%s %n\\core.dll');
  install(library, chosen);
  equal(observe(() => bridge.DllPath(chosen)), {
    answer: undefined,
    lines: ['MouseBridge::DllPath: DllPath Begin', `MouseBridge::DllPath: DllPath: ${chosen} \n`],
  });
  equal(probe.IsLoaded(chosen), 0);
  expectInitialization(chosen, 1);
  bridge.DllPath('missing.dll');
  expectInitialization('missing.dll', 0);
  equal(probe.IsLoaded(chosen), 1);
});

test('reads any value as text', () => {
  const cases = [
    [[], 'undefined'], [[5], '5'], [['cut\0here'], 'cut'], [['größe'], 'größe'], [[''], PACKAGED],
    ...unconvertible.map((value) => [[value], PACKAGED]),
  ];
  fs.writeFileSync('resources', '');
  for (const [args, text] of cases) {
    bridge.DllPath('earlier');
    bridge.DllPath(...args);
    equal(observe(bridge.Initialization).lines[2], `WriteLogString: MouseBridge-strPath:${text}`);
  }
});

test('cuts long debug lines but not the path', () => {
  const long = 'x'.repeat(2000);
  equal(observe(() => bridge.DllPath(long)).lines[1], `MouseBridge::DllPath: DllPath: ${'x'.repeat(502)}`);
  probe.Intercept('MouseBridge', 'LoadLibraryA', { textArgument: 0 });
  expectInitialization(long, 0);
  equal(probedCalls(), [`LoadLibraryA ${long}`]);
});
