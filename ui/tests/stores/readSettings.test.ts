import { describe, expect, it } from 'vitest';
import { noneLeftOut } from '../../model/leftOutNote';
import { readSettingsPatch } from '../../stores/readSettings';
import { DEFAULT_SETTINGS, type AppSettings } from '../../stores/appSettings';
import { expectedReading, poisonedRows, withMember, type MemberKind } from '../support/poisonedMembers';

const STORED: AppSettings = {
  defaultPrinterId: 'spooler-office',
  networkPrinterIp: '10.0.0.7',
  networkPrinterPort: 9101,
  autoConnect: false,
  baudRate: 19200,
  paperWidth: '80mm',
  autoCut: true,
  density: 7,
  speed: 2,
  soundFeedback: false,
  calibrateAfterPrint: true,
  gridSize: 1.5,
  snapToGrid: false,
  measurementUnit: 'in',
};

const KINDS: Record<keyof AppSettings, MemberKind> = {
  defaultPrinterId: 'text',
  networkPrinterIp: 'text',
  networkPrinterPort: 'number',
  autoConnect: 'boolean',
  baudRate: 'number',
  paperWidth: 'choice',
  autoCut: 'boolean',
  // 42 is darker than the darkest setting
  density: 'choice',
  speed: 'number',
  soundFeedback: 'boolean',
  calibrateAfterPrint: 'boolean',
  gridSize: 'number',
  snapToGrid: 'boolean',
  measurementUnit: 'text',
};

describe('readSettingsPatch: every setting × missing, null, number, text, boolean, object, array', () => {
  it.each(poisonedRows(STORED as unknown as Record<string, unknown>))('%s as %s', (member, poison, _value, record) => {
    const name = member as keyof AppSettings;
    // an unusable member is left out of the patch, so it keeps whatever it had
    const left = Symbol('left out of the patch');
    let expected = expectedReading(KINDS[name], poison, left);
    if (name === 'density' && poison === 'a number') expected = 15;
    if (name === 'defaultPrinterId' && poison === 'null') expected = null;
    const leftOut = noneLeftOut();
    expect(readSettingsPatch(record, leftOut)).toEqual(
      withMember(STORED as unknown as Record<string, unknown>, name, expected === left ? undefined : expected),
    );
    // a missing setting is none the file held, so only an unusable value counts
    expect(leftOut).toEqual({ ...noneLeftOut(), setting: expected === left && poison !== 'missing' ? 1 : 0 });
  });

  it.each<[object, object]>([
    [{ networkPrinterIp: 42 }, { networkPrinterIp: '42' }],
    [
      { speed: 2.5, baudRate: 9600.5 },
      { speed: 3, baudRate: 9601 },
    ],
    // a port the host could not read, or none a printer listens on, is left out
    ...[70000, -2, 0, 9100.4, 1e30].map((port): [object, object] => [{ networkPrinterPort: port }, {}]),
    [{ networkPrinterPort: 65535 }, { networkPrinterPort: 65535 }],
    [{ density: 0, speed: -1 }, { density: 1 }],
    [{ density: 15.4 }, { density: 15 }],
    [{ gridSize: 0 }, {}],
    [{ paperWidth: '58MM' }, {}],
    [{ colour: 'red', __proto__: { density: 3 } }, {}],
  ])('reads %o as %o', (stored, patch) => {
    expect(readSettingsPatch(stored)).toEqual(patch);
  });

  it.each([null, 42, 'settings', [DEFAULT_SETTINGS]])('reads nothing from %j', (value) => {
    expect(readSettingsPatch(value)).toEqual({});
  });
});
