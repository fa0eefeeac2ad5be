import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LABEL_TEMPLATES } from '../../model/labelTemplates';
import type { SavedLabel } from '../../model/labelTypes';
import { LIBRARY_MESSAGE_MS, TemplatesPage } from '../../screens/TemplatesPage';
import { catchDownloads } from '../support/downloads';
import { installFakeHost, removeFakeHost, settle } from '../support/fakeHost';
import { renderScreen } from './screenUnderTest';
import { freshPageStores, refuseStorageWrites, type PageStores } from '../support/freshStores';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>(['labels', 'designer']),
);

const LABELS_KEY = 'zumeli_saved_custom_labels';

function saved(id: string, name: string, overrides: Partial<SavedLabel> = {}): SavedLabel {
  return {
    id,
    name,
    category: 'office',
    description: `${name} description`,
    updatedAt: '2026-09-01T08:00:00.000Z',
    size: { name: '80×50mm (Medium / Storage)', width: 80, height: 50 },
    elements: [
      {
        id: 'e1',
        type: 'text',
        x: 3.3,
        y: 4.9,
        rotation: 0,
        content: name,
        fontSize: '3',
        bold: false,
        width: 60,
        height: 6,
      },
      { id: 'e2', type: 'qrcode', x: 60, y: 29, rotation: 0, content: 'x', size: 16, errorCorrection: 'M' },
    ],
    ...overrides,
  };
}

/** Starts the screen with `labels` stored (the demo labels when undefined). */
async function start(labels?: SavedLabel[]) {
  if (labels) localStorage.setItem(LABELS_KEY, JSON.stringify(labels));
  current.stores = freshPageStores();
  return renderScreen('/templates', TemplatesPage);
}

const cardNames = () => screen.queryAllByRole('article').map((card) => card.getAttribute('aria-label'));
const card = (name: string) => screen.getByRole('article', { name });
const tab = (name: RegExp) => screen.getByRole('tab', { name });
const search = () => screen.getByRole('searchbox');
const status = () => screen.queryByRole('status')?.textContent ?? null;

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('TemplatesPage: tabs and listing', () => {
  it('opens on the saved labels with both counts, and follows the library at once', async () => {
    await start();
    expect(tab(/My Saved Labels/).getAttribute('aria-selected')).toBe('true');
    expect(tab(/My Saved Labels/).textContent).toBe('My Saved Labels2');
    expect(tab(/Preset Templates/).textContent).toBe(`Preset Templates${LABEL_TEMPLATES.length}`);
    expect(cardNames()).toEqual(['Zumeli Brand Product Tag', 'Pallet Tracking Shipping Label']);
    expect(screen.getByText('Labels saved from the Designer canvas')).toBeTruthy();
    expect(screen.queryByRole('group', { name: 'Template categories' })).toBeNull();

    act(() => void current.stores.labels.getState().saveLabel(saved('', 'Fresh From Designer')));
    expect(cardNames()[0]).toBe('Fresh From Designer');
    expect(tab(/My Saved Labels/).textContent).toBe('My Saved Labels3');
  });

  it.each([
    ['', ['Bin A', 'Tag Without Words', 'Big Box']],
    ['bin', ['Bin A']],
    ['  BIN a  ', ['Bin A']],
    ['fragile', ['Big Box']],
    ['101.6', ['Big Box']],
    ['without', ['Tag Without Words']],
    ['40×30', ['Tag Without Words']],
    ['nothing like it', []],
  ])('lists the saved labels for the search %j', async (text, expected) => {
    await start([
      saved('1', 'Bin A'),
      saved('2', 'Tag Without Words', {
        description: undefined,
        size: { name: '40×30mm (Jewelry / Price)', width: 40, height: 30 },
      }),
      saved('3', 'Big Box', {
        description: 'Fragile contents',
        size: { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 },
      }),
    ]);
    if (text) await userEvent.setup().type(search(), text);
    expect(cardNames()).toEqual(expected);
    if (expected.length === 0) expect(screen.getByText('No saved labels found')).toBeTruthy();
  });

  it('shows a card with its size badge, element count and no empty description', async () => {
    await start([
      saved('2', 'Tag Without Words', {
        description: '',
        size: { name: '40×30mm (Jewelry / Price)', width: 40, height: 30 },
      }),
    ]);
    const tag = card('Tag Without Words');
    expect(within(tag).getByText('40×30mm')).toBeTruthy();
    expect(within(tag).getByText('2 elements')).toBeTruthy();
    expect(tag.querySelector('p')).toBeNull();
  });

  it('filters the presets by category and search, keeping the search across tabs and the category for the return', async () => {
    await start([saved('1', 'Shipping Bin'), saved('2', 'Office Tag')]);
    const user = userEvent.setup();
    await user.click(tab(/Preset Templates/));
    expect(cardNames()).toEqual(LABEL_TEMPLATES.map((t) => t.name));
    const pills = screen.getByRole('group', { name: 'Template categories' });
    expect(within(pills).getAllByRole('button')[0].textContent).toBe('All Presets');

    await user.click(within(pills).getByRole('button', { name: 'Shipping & Logistics' }));
    const shipping = LABEL_TEMPLATES.filter((t) => t.category === 'shipping').map((t) => t.name);
    expect(cardNames()).toEqual(shipping);
    expect(screen.getByPlaceholderText('Search templates...')).toBeTruthy();

    await user.type(search(), 'ship');
    const shippingWithShip = LABEL_TEMPLATES.filter(
      (t) => t.category === 'shipping' && `${t.name} ${t.description} ${t.size.name}`.toLowerCase().includes('ship'),
    ).map((t) => t.name);
    expect(cardNames()).toEqual(shippingWithShip);

    await user.click(tab(/My Saved Labels/));
    expect((search() as HTMLInputElement).value).toBe('ship');
    expect(screen.getByPlaceholderText('Search saved labels...')).toBeTruthy();
    expect(cardNames()).toEqual(['Shipping Bin']);

    await user.click(tab(/Preset Templates/));
    expect(screen.getByRole('button', { name: 'Shipping & Logistics' }).getAttribute('aria-pressed')).toBe('true');
    expect(cardNames()).toEqual(shippingWithShip);

    await user.clear(search());
    await user.type(search(), 'no template has this');
    expect(cardNames()).toEqual([]);
    expect(screen.queryByText(/No saved labels found/)).toBeNull();
  });
});

describe('TemplatesPage: opening in the designer', () => {
  it('edits a saved label: its size and elements with new ids and snapped positions', async () => {
    const label = saved('1', 'Bin A');
    const { path } = await start([label]);
    await userEvent.setup().click(within(card('Bin A')).getByRole('button', { name: 'Edit' }));
    expect(path()).toBe('/designer');
    const designer = current.stores.designer.getState();
    expect(designer.labelSize).toEqual(label.size);
    expect(designer.elements.map((e) => [e.type, e.x, e.y])).toEqual([
      ['text', 4, 4],
      ['qrcode', 60, 30],
    ]);
    expect(designer.elements.map((e) => e.id)).not.toContain('e1');
  });

  it('uses a catalog template as it stands', async () => {
    const { path } = await start([]);
    const user = userEvent.setup();
    await user.click(tab(/Preset Templates/));
    const template = LABEL_TEMPLATES[3];
    await user.click(within(card(template.name)).getByRole('button', { name: 'Use Template' }));
    expect(path()).toBe('/designer');
    const designer = current.stores.designer.getState();
    expect(designer.labelSize).toEqual(template.size);
    expect(designer.elements).toEqual(template.elements);
  });

  it.each(['Create in Designer', 'Design a Label Now'])(
    '%s moves to the designer and leaves its label alone',
    async (button) => {
      const { path } = await start([]);
      current.stores.designer.getState().addElement({ type: 'line', x: 0, y: 0, rotation: 0, width: 10, thickness: 1 });
      const before = current.stores.designer.getState().elements;
      await userEvent.setup().click(screen.getByRole('button', { name: button }));
      expect(path()).toBe('/designer');
      expect(current.stores.designer.getState().elements).toBe(before);
    },
  );
});

describe('TemplatesPage: saved-label actions', () => {
  it.each([
    ['Zumeli Brand Product Tag', 'zumeli-brand-product-tag-label.json'],
    ['Two   Words', 'two-words-label.json'],
    ['Tab\tand\n newline', 'tab-and-newline-label.json'],
    [' Leading Blank', '-leading-blank-label.json'],
  ])('exports %j as %s holding the whole record', async (name, fileName) => {
    const label = saved('7', name);
    await start([label]);
    const { downloads } = catchDownloads();
    await userEvent.setup().click(screen.getByTitle('Export JSON'));
    expect(downloads).toHaveLength(1);
    expect(downloads[0].name).toBe(fileName);
    expect(downloads[0].linkWasConnected).toBe(true);
    expect(downloads[0].blob.type).toBe('application/json');
    expect(await downloads[0].blob.text()).toBe(JSON.stringify(label, null, 2));
    expect(status()).toBe(`Exported "${name}" as "${fileName}"`);
    expect(document.querySelector('a[download]')).toBeNull();
  });

  it('names the file the desktop host wrote, which need not be the one offered', async () => {
    installFakeHost();
    try {
      await start([saved('1', 'Same'), saved('2', '../../x')]);
      // The host's own naming: folders dropped, a taken name numbered.
      const written = new Set<string>();
      catchDownloads({
        writtenAs(offered) {
          const plain = offered.slice(offered.lastIndexOf('/') + 1);
          const name = written.has(plain) ? plain.replace('-label.json', '-label (1).json') : plain;
          written.add(name);
          return name;
        },
      });
      const user = userEvent.setup();
      const exportOf = (name: string) => within(card(name)).getByTitle('Export JSON');
      const shown: (string | null)[] = [];
      for (const name of ['Same', 'Same', '../../x']) {
        await user.click(exportOf(name));
        await act(settle);
        shown.push(status());
      }
      expect(shown).toEqual([
        'Exported "Same" as "same-label.json"',
        'Exported "Same" as "same-label (1).json"',
        'Exported "../../x" as "x-label.json"',
      ]);
    } finally {
      removeFakeHost();
    }
  });

  it('duplicates a label to the top under the name with " (Copy)"', async () => {
    await start([saved('1', 'Bin A'), saved('2', 'Tag')]);
    await userEvent.setup().click(within(card('Tag')).getByTitle('Duplicate'));
    expect(cardNames()).toEqual(['Tag (Copy)', 'Bin A', 'Tag']);
    expect(status()).toBe('Duplicated "Tag"');
    expect(tab(/My Saved Labels/).textContent).toBe('My Saved Labels3');
  });

  it('deletes a label only when confirmed', async () => {
    await start([saved('1', 'Bin A'), saved('2', 'Tag')]);
    const user = userEvent.setup();
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    await user.click(within(card('Tag')).getByTitle('Delete'));
    expect(confirm).toHaveBeenLastCalledWith('Delete saved label "Tag"?');
    expect(cardNames()).toEqual(['Bin A', 'Tag']);
    expect(status()).toBeNull();

    await user.click(within(card('Tag')).getByTitle('Delete'));
    expect(cardNames()).toEqual(['Bin A']);
    expect(JSON.parse(localStorage.getItem(LABELS_KEY)!).map((l: SavedLabel) => l.id)).toEqual(['1']);
    expect(status()).toBe('Deleted "Tag"');
  });

  it.each([
    [
      'two stored labels with one id: one card, for the first',
      [saved('dup', 'Dup First'), saved('dup', 'Dup Second')],
      false,
      ['Dup First'],
      [],
    ],
    ['a delete that is kept', [saved('dup', 'Dup First'), saved('2', 'Tag')], false, ['Dup First', 'Tag'], ['Tag']],
    [
      'a delete storage refuses',
      [saved('dup', 'Dup First'), saved('2', 'Tag')],
      true,
      ['Dup First', 'Tag'],
      ['Dup First', 'Tag'],
    ],
  ])('shows the labels in storage after %s', async (_case, stored, refused, shown, left) => {
    await start(stored);
    expect(cardNames()).toEqual(shown);
    if (refused) refuseStorageWrites();
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    await userEvent.setup().click(within(card('Dup First')).getByTitle('Delete'));
    expect(cardNames()).toEqual(left);
    const storedNames = JSON.parse(localStorage.getItem(LABELS_KEY)!).map((l: SavedLabel) => l.name);
    expect(storedNames).toEqual(refused ? stored.map((l) => l.name) : left);
    expect(status()).toBe(refused ? null : 'Deleted "Dup First"');
  });

  it('keeps each message 3.5 s from when it was set', async () => {
    await start([saved('1', 'Bin A')]);
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    fireEvent.click(within(card('Bin A')).getByTitle('Duplicate'));
    act(() => vi.advanceTimersByTime(LIBRARY_MESSAGE_MS - 1));
    expect(status()).toBe('Duplicated "Bin A"');
    act(() => vi.advanceTimersByTime(1));
    expect(status()).toBeNull();
  });
});
