import { Layers, SlidersVertical } from 'lucide-react';
import { useState } from 'react';
import { useDesignerStore } from '../stores/designerStore';
import { ElementProperties } from './ElementProperties';
import { LayerList } from './LayerList';
import styles from './SelectionPanel.module.css';

type InspectorTab = 'properties' | 'layers';

export function ElementInspector() {
  const [tab, setTab] = useState<InspectorTab>('properties');
  const elementCount = useDesignerStore((s) => s.elements.length);
  const selected = useDesignerStore((s) => s.elements.find((element) => element.id === s.selectedElementId));

  return (
    <aside className={styles.inspector}>
      <div className={styles.tabs} role="tablist">
        <button
          type="button"
          role="tab"
          aria-selected={tab === 'properties'}
          className={styles.tab}
          onClick={() => setTab('properties')}
        >
          <SlidersVertical size={13} aria-hidden />
          Properties
        </button>
        <button
          type="button"
          role="tab"
          aria-selected={tab === 'layers'}
          className={styles.tab}
          onClick={() => setTab('layers')}
        >
          <Layers size={13} aria-hidden />
          Layers ({elementCount})
        </button>
      </div>
      <div className={styles.panel} role="tabpanel">
        {tab === 'layers' ? (
          <LayerList />
        ) : selected ? (
          // A new key per element: fields being typed into start afresh on another selection.
          <ElementProperties key={selected.id} element={selected} />
        ) : (
          <p className={styles.hint}>Select an element on canvas to adjust its properties.</p>
        )}
      </div>
    </aside>
  );
}
