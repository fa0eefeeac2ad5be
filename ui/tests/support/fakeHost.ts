// A stand-in for the desktop host's page bridge: records each command with its
// arguments (as the JSON the host would receive) and answers from a table.

export interface HostCall {
  command: string;
  args: Record<string, unknown>;
}

/** An answer: a value to resolve with, or a function of the arguments; throw a text to reject. */
export type HostAnswer = unknown | ((args: Record<string, unknown>) => unknown);

export interface FakeHost {
  calls: HostCall[];
  commands(): string[];
  answer(command: string, answer: HostAnswer): void;
  fail(command: string, errorText: string): void;
}

export function installFakeHost(answers: Record<string, HostAnswer> = {}): FakeHost {
  const table = new Map<string, HostAnswer>(Object.entries(answers));
  const host: FakeHost = {
    calls: [],
    commands: () => host.calls.map((call) => call.command),
    answer: (command, answer) => table.set(command, answer),
    fail: (command, errorText) =>
      table.set(command, () => {
        throw errorText;
      }),
  };
  window.__ZUMELI__ = {
    invoke: async (command, args) => {
      const sent = JSON.parse(JSON.stringify(args)) as Record<string, unknown>;
      host.calls.push({ command, args: sent });
      if (!table.has(command)) throw `Command ${command} not found`;
      const answer = table.get(command);
      return typeof answer === 'function' ? (answer as (a: Record<string, unknown>) => unknown)(sent) : answer;
    },
  };
  return host;
}

/** A host with no printers to list, whose probes find a printer ready with an empty queue. */
export const IDLE_HOST_ANSWERS: Record<string, HostAnswer> = {
  list_printer_devices: [],
  probe_printer_connection: { reachable: true, jobCount: 0, statusText: '', error: null },
  get_printer_queue: [],
};

export function removeFakeHost(): void {
  delete window.__ZUMELI__;
}

/** Lets promises started but not awaited by an action run to their end. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}
