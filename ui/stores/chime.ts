// The two-tone chime after a successful print.

interface Tone {
  frequency: number;
  /** seconds after the chime starts */
  start: number;
  stop: number;
  peakGain: number;
}

const CHIME_TONES: readonly Tone[] = [
  { frequency: 587.33, start: 0, stop: 0.35, peakGain: 0.12 },
  { frequency: 880, start: 0.08, stop: 0.55, peakGain: 0.14 },
];

const SILENT_GAIN = 0.001;

type AudioContextConstructor = new () => AudioContext;

function audioContextConstructor(): AudioContextConstructor | undefined {
  const page = window as unknown as {
    AudioContext?: AudioContextConstructor;
    webkitAudioContext?: AudioContextConstructor;
  };
  return page.AudioContext ?? page.webkitAudioContext;
}

/** Plays on a fresh audio context; without audio, or on any failure, stays silent. */
export function playSuccessChime(): void {
  try {
    const Context = audioContextConstructor();
    if (!Context) return;
    const context = new Context();
    const t = context.currentTime;
    for (const tone of CHIME_TONES) {
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = 'sine';
      oscillator.frequency.setValueAtTime(tone.frequency, t + tone.start);
      gain.gain.setValueAtTime(tone.peakGain, t + tone.start);
      gain.gain.exponentialRampToValueAtTime(SILENT_GAIN, t + tone.stop);
      oscillator.connect(gain);
      gain.connect(context.destination);
      oscillator.start(t + tone.start);
      oscillator.stop(t + tone.stop);
    }
  } catch {
    // A chime is a nicety; printing already succeeded.
  }
}
