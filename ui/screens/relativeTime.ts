const MINUTE_S = 60;
const HOUR_S = 3600;
const DAY_S = 86_400;

// Making a date format is costly; a history of a hundred entries would make one per entry and render.
let localDateFormat: Intl.DateTimeFormat | undefined;

function formatLocalDate(at: Date): string {
  localDateFormat ??= new Intl.DateTimeFormat(undefined, {
    month: 'short',
    day: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  });
  return localDateFormat.format(at);
}

/**
 * How long ago a history entry was made: "Just now", "{m}m ago", "{h}h ago",
 * then the local date and time. A time in the future counts as just now.
 */
export function formatRelativeTime(timestamp: string, now: number = Date.now()): string {
  try {
    const at = new Date(timestamp);
    const seconds = Math.floor((now - at.getTime()) / 1000);
    if (seconds < MINUTE_S) return 'Just now';
    if (seconds < HOUR_S) return `${Math.floor(seconds / MINUTE_S)}m ago`;
    if (seconds < DAY_S) return `${Math.floor(seconds / HOUR_S)}h ago`;
    return Number.isNaN(at.getTime()) ? at.toLocaleString() : formatLocalDate(at);
  } catch {
    return String(timestamp);
  }
}
