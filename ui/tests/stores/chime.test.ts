import { describe, expect, it, vi } from 'vitest';
import { playSuccessChime } from '../../stores/chime';

type Event = [string, ...unknown[]];

/** An audio context that writes down what the chime asks of it. */
function recordingAudioContext(events: Event[]) {
  return class {
    currentTime = 10;
    destination = 'speakers';
    createOscillator() {
      const oscillator = {
        type: '',
        frequency: { setValueAtTime: (f: number, at: number) => events.push(['frequency', f, at]) },
        connect: () => events.push(['connect oscillator']),
        start: (at: number) => events.push(['start', oscillator.type, at]),
        stop: (at: number) => events.push(['stop', at]),
      };
      return oscillator;
    }
    createGain() {
      return {
        gain: {
          setValueAtTime: (g: number, at: number) => events.push(['gain', g, at]),
          exponentialRampToValueAtTime: (g: number, at: number) => events.push(['ramp', g, at]),
        },
        connect: (to: unknown) => events.push(['connect gain', to]),
      };
    }
  };
}

describe('playSuccessChime', () => {
  it('plays two sine tones, each through its own gain to the output', () => {
    const events: Event[] = [];
    vi.stubGlobal('AudioContext', recordingAudioContext(events));
    playSuccessChime();
    const tone = (frequency: number, peak: number, start: number, stop: number): Event[] => [
      ['frequency', frequency, start],
      ['gain', peak, start],
      ['ramp', 0.001, stop],
      ['connect oscillator'],
      ['connect gain', 'speakers'],
      ['start', 'sine', start],
      ['stop', stop],
    ];
    expect(events).toEqual([...tone(587.33, 0.12, 10, 10.35), ...tone(880, 0.14, 10.08, 10.55)]);
  });

  it('stays silent without audio or when audio fails', () => {
    vi.stubGlobal('AudioContext', undefined);
    expect(() => playSuccessChime()).not.toThrow();
    vi.stubGlobal(
      'AudioContext',
      class {
        constructor() {
          throw new Error('no audio device');
        }
      },
    );
    expect(() => playSuccessChime()).not.toThrow();
  });
});
