import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * A short-lived message: each `show` sets it and starts its own timer that
 * clears whatever the message is when it runs out (an earlier timer may clear
 * a later message). Timers end with the screen.
 */
export function useTimedMessage(durationMs: number): [string | null, (message: string) => void] {
  const [message, setMessage] = useState<string | null>(null);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const show = useCallback(
    (text: string) => {
      setMessage(text);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        setMessage(null);
      }, durationMs);
      timers.current.add(timer);
    },
    [durationMs],
  );

  return [message, show];
}
