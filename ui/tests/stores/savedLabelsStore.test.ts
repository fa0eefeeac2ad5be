import { describe, expect, it } from 'vitest';
import type { SavedLabel } from '../../model/labelTypes';
import { freshStores, LOADED_AT, startEachTestAtLoadTime } from '../support/freshStores';
import { savedLabel as label } from '../support/storedRecords';

const KEY = 'zumeli_saved_custom_labels';

function loadLibrary(stored?: SavedLabel[]) {
  if (stored) localStorage.setItem(KEY, JSON.stringify(stored));
  return freshStores().labels;
}

const ids = (labels: SavedLabel[]) => labels.map((l) => l.id);

startEachTestAtLoadTime();

describe('loading the library', () => {
  it('shows the two demo labels, a day and two days old, and writes nothing', async () => {
    const store = loadLibrary();
    const [tag, pallet] = store.getState().savedLabels;
    expect([tag.id, tag.updatedAt, tag.size.name, tag.elements.length]).toEqual([
      'custom-label-01',
      '2026-09-15T12:00:00.000Z',
      '58×40mm (Retail / Barcode)',
      5,
    ]);
    expect([pallet.id, pallet.updatedAt, pallet.size.width, pallet.size.height, pallet.elements.length]).toEqual([
      'custom-label-02',
      '2026-09-14T12:00:00.000Z',
      101.6,
      152.4,
      6,
    ]);
    expect(pallet.elements.find((e) => e.id === 'el-203')).toMatchObject({
      content: 'TO: DISTRIBUTION HUB #4\nSEATTLE, WA 98101',
    });
    expect(localStorage.length).toBe(0);
  });

  it.each([
    ['an empty array', '[]', []],
    ['broken JSON', '[', ['custom-label-01', 'custom-label-02']],
    ['a text', '"labels"', ['custom-label-01', 'custom-label-02']],
  ])('from %s', async (_case, stored, expected) => {
    localStorage.setItem(KEY, stored);
    const store = loadLibrary();
    expect(ids(store.getState().savedLabels)).toEqual(expected);
  });

  it('keeps the first of two stored labels with one id, so a delete removes exactly the label shown', async () => {
    const store = loadLibrary([label('dup', 'Dup First'), label('b'), label('dup', 'Dup Second')]);
    expect(store.getState().savedLabels.map((l) => [l.id, l.name])).toEqual([
      ['dup', 'Dup First'],
      ['b', 'Label b'],
    ]);
    expect(store.getState().deleteLabel('dup')).toBe(true);
    expect(ids(store.getState().savedLabels)).toEqual(['b']);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual([label('b')]);
  });
});

describe('library actions', () => {
  it('saves a label without id as a new first entry stamped now', async () => {
    const store = loadLibrary([label('a')]);
    const { id: _dropped, updatedAt: _old, ...fresh } = label('x', 'Fresh');
    const saved = store.getState().saveLabel(fresh);
    expect(saved).toEqual({
      ...fresh,
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      updatedAt: LOADED_AT.toISOString(),
    });
    expect(ids(store.getState().savedLabels)).toEqual([saved?.id, 'a']);
    expect(localStorage.getItem(KEY)).toBe(JSON.stringify(store.getState().savedLabels));
  });

  it('replaces a label with a known id in place', async () => {
    const store = loadLibrary([label('a'), label('b'), label('c')]);
    store.getState().saveLabel({ ...label('b'), name: 'Renamed' });
    expect(store.getState().savedLabels.map((l) => [l.id, l.name])).toEqual([
      ['a', 'Label a'],
      ['b', 'Renamed'],
      ['c', 'Label c'],
    ]);
  });

  it('duplicates a label as "{name} (Copy)" placed first, and answers null for an unknown id', async () => {
    const store = loadLibrary([label('a'), label('b', 'Tag')]);
    const copy = store.getState().duplicateLabel('b')!;
    expect(copy).toEqual({ ...label('b', 'Tag (Copy)'), id: expect.any(String), updatedAt: LOADED_AT.toISOString() });
    expect(copy.id).not.toBe('b');
    expect(ids(store.getState().savedLabels)).toEqual([copy.id, 'a', 'b']);
    expect(store.getState().duplicateLabel('nope')).toBeNull();
    expect(store.getState().savedLabels).toHaveLength(3);
  });

  it('deletes by id', async () => {
    const store = loadLibrary([label('a'), label('b')]);
    store.getState().deleteLabel('a');
    expect(ids(store.getState().savedLabels)).toEqual(['b']);
    expect(ids(JSON.parse(localStorage.getItem(KEY)!))).toEqual(['b']);
  });

  it('merges an imported library: imported first, then the labels whose ids it lacks', async () => {
    const store = loadLibrary([label('a'), label('b'), label('c')]);
    const imported = [label('x'), { ...label('b'), name: 'Imported b' }];
    expect(store.getState().importLibraryJson(JSON.stringify(imported))).toBe(true);
    expect(store.getState().savedLabels.map((l) => [l.id, l.name])).toEqual([
      ['x', 'Label x'],
      ['b', 'Imported b'],
      ['a', 'Label a'],
      ['c', 'Label c'],
    ]);
  });

  it("imports the first of two labels with one id in place of the library's own", async () => {
    const store = loadLibrary([label('a'), label('dup', 'Mine')]);
    const imported = [label('dup', 'Imported First'), label('dup', 'Imported Second')];
    expect(store.getState().importLibraryJson(JSON.stringify(imported))).toBe(true);
    expect(store.getState().savedLabels.map((l) => [l.id, l.name])).toEqual([
      ['dup', 'Imported First'],
      ['a', 'Label a'],
    ]);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual(store.getState().savedLabels);
  });

  it('skips imported entries that are no usable label, and elements that are no usable element, keeping the rest', async () => {
    const store = loadLibrary([label('a'), label('b')]);
    const { elements: _none, ...withoutElements } = label('b');
    const junk = [
      null,
      5,
      'label',
      [label('c')],
      withoutElements,
      { ...label('d'), size: '58x40' },
      { ...label('e'), elements: [null] },
    ];
    expect(store.getState().importLibraryJson(JSON.stringify([...junk, label('x')]))).toBe(true);
    expect(ids(store.getState().savedLabels)).toEqual(['e', 'x', 'a', 'b']);
    expect(store.getState().savedLabels[0].elements).toEqual([]);
  });

  it.each([
    ['an object', '{"id":"x"}'],
    ['null', 'null'],
    ['broken JSON', '[{'],
  ])('turns down %s and changes nothing', async (_case, text) => {
    const store = loadLibrary([label('a')]);
    expect(store.getState().importLibraryJson(text)).toBe(false);
    expect(ids(store.getState().savedLabels)).toEqual(['a']);
  });

  it('exports the whole library with two-space indentation', async () => {
    const store = loadLibrary([label('a')]);
    expect(store.getState().exportLibraryJson()).toBe(JSON.stringify([label('a')], null, 2));
  });
});
