// The one reader of settings that come from outside the page: local storage
// at start and the settings of a restored backup.
import type { LeftOutCounts } from '../model/leftOutNote';
import { booleanOr, choiceOr, positiveNumberOr, textOr, wholeNumberOr, isPlainObject } from '../model/recordMembers';
import { tcpPortOr } from '../model/tcpPort';
import { SETTING_NAMES, type AppSettings, type PaperWidth } from './appSettings';

const PAPER_WIDTHS: readonly PaperWidth[] = ['58mm', '80mm', '100mm'];
const LIGHTEST_DENSITY = 1;
const DARKEST_DENSITY = 15;

const text = (value: unknown) => textOr(value, undefined);
const flag = (value: unknown) => booleanOr(value, undefined);
const whole = (value: unknown) => wholeNumberOr(value, undefined);

// One per setting; each answers undefined for a value that cannot be that setting.
const MEMBER_READERS: { [Name in keyof AppSettings]: (value: unknown) => AppSettings[Name] | undefined } = {
  defaultPrinterId: (value) => (value === null ? null : text(value)),
  networkPrinterIp: text,
  networkPrinterPort: (value) => tcpPortOr(value, undefined),
  autoConnect: flag,
  baudRate: whole,
  paperWidth: (value) => choiceOr<PaperWidth | ''>(value, PAPER_WIDTHS, '') || undefined,
  autoCut: flag,
  density: (value) => {
    const read = whole(value);
    return read === undefined ? undefined : Math.min(DARKEST_DENSITY, Math.max(LIGHTEST_DENSITY, read));
  },
  speed: whole,
  soundFeedback: flag,
  calibrateAfterPrint: flag,
  gridSize: (value) => positiveNumberOr(value, undefined),
  snapToGrid: flag,
  measurementUnit: text,
};

/**
 * The settings of `value` that can be used, each in its own type: a number
 * or a boolean where text is expected becomes its text and whole numbers are
 * rounded; members that cannot be used, and unknown ones, are left out. Each
 * setting left out for its value is counted in `leftOut`.
 */
export function readSettingsPatch(value: unknown, leftOut?: LeftOutCounts): Partial<AppSettings> {
  if (!isPlainObject(value)) return {};
  const patch: Record<string, unknown> = {};
  for (const name of SETTING_NAMES) {
    if (!Object.hasOwn(value, name)) continue;
    const read = MEMBER_READERS[name](value[name]);
    if (read !== undefined) patch[name] = read;
    else if (leftOut) leftOut.setting += 1;
  }
  return patch as Partial<AppSettings>;
}
