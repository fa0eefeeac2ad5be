// The one reader of a network printer's address, for every road that takes
// one (typed text and the printer store), and the one way an address is shown
// with its port. The host reads only literal IP addresses, never a name, and
// brackets an IPv6 address that is written without them, as people type it.

/** Dotted decimal, as the host reads it: four numbers 0 to 255, without leading zeros. */
function isIpv4(text: string): boolean {
  const parts = text.split('.');
  return parts.length === 4 && parts.every((part) => /^(0|[1-9]\d{0,2})$/.test(part) && Number(part) <= 255);
}

/** An IPv6 address without brackets: hex groups and colons (an IPv4 tail allowed), no zone. */
function isIpv6(text: string): boolean {
  if (!/^[0-9A-Fa-f:.]+$/.test(text) || !text.includes(':')) return false;
  try {
    new URL(`http://[${text}]/`);
    return true;
  } catch {
    return false;
  }
}

/** Whether the host can reach `ip` as it stands: an IPv4 address, or an IPv6 one with or without brackets. */
export function isIpAddress(ip: string): boolean {
  const bracketed = /^\[(.*)\]$/.exec(ip);
  return bracketed ? isIpv6(bracketed[1]) : isIpv4(ip) || isIpv6(ip);
}

/** `ip` and `port` as the user reads them: "[ip]:port" for an IPv6 address without brackets. */
export function addressText(ip: string, port: number): string {
  return `${isIpv6(ip) ? `[${ip}]` : ip}:${port}`;
}

/** Why `shown` (an address as typed or given) cannot be used, in the user's words. */
export function addressRefusal(shown: string): string {
  return `"${shown}" is not an IP address: a network printer is reached by its numbers, such as 192.168.1.100 or fe80::1.`;
}

/** The name a network printer gets when the user gives none. */
export function defaultTcpPrinterName(ip: string, port: number): string {
  return `Network Printer (${addressText(ip, port)})`;
}
