// The host takes a rotation as whole degrees from 0 to 359; every value the
// designer keeps, typed or read from a file, is brought into that range.

const FULL_TURN = 360;

/** `degrees` rounded to whole degrees and turned into 0..359 (−90 → 270, 450 → 90); 0 when not finite. */
export function normalizeRotation(degrees: number): number {
  if (!Number.isFinite(degrees)) return 0;
  const whole = Math.round(degrees) % FULL_TURN;
  return whole < 0 ? whole + FULL_TURN : whole + 0;
}
