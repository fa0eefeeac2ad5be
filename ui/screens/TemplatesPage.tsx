import { useCallback, useState, type ReactNode } from 'react';
import { useNavigate } from '@tanstack/react-router';
import { ArrowRight, Bookmark, Plus, Sparkles } from 'lucide-react';
import { offerJsonFile } from '../widgets/downloadJsonFile';
import { LABEL_TEMPLATES, filterTemplates } from '../model/labelTemplates';
import type { SavedLabel } from '../model/labelTypes';
import { TEMPLATE_CATEGORIES, type TemplateCategoryId } from '../model/templateCategories';
import { isDesktopHost } from '../stores/bridge';
import { openLabelInDesigner, useDesignerStore } from '../stores/designerStore';
import { useSavedLabelsStore } from '../stores/savedLabelsStore';
import { useStorageNoticesStore } from '../stores/storageNotices';
import { Button } from '../widgets/Button';
import { CategoryPills } from './CategoryPills';
import { EmptyListCard } from './EmptyListCard';
import { LibraryCard } from './LibraryCard';
import { LocalMessage } from './LocalMessage';
import { SavedLabelCard } from './SavedLabelCard';
import { ScreenHeader } from './ScreenHeader';
import { ScreenPage } from './ScreenPage';
import { SearchBox } from './SearchBox';
import { exportedNotice, filterSavedLabels, savedLabelFileName } from './libraryFiles';
import { useOpenInDesigner } from './useOpenInDesigner';
import { useTimedMessage } from './useTimedMessage';
import styles from './TemplatesPage.module.css';

export const LIBRARY_MESSAGE_MS = 3500;

/** More cards than the widest window shows at once. */
const FIRST_SCREENFUL = 12;

type LibraryTab = 'saved' | 'presets';

/** The catalog filter as the library labels it. */
const LIBRARY_CATEGORIES = TEMPLATE_CATEGORIES.map((entry) =>
  entry.id === 'all' ? { ...entry, label: 'All Presets' } : entry,
);

export function TemplatesPage() {
  const navigate = useNavigate();
  const [tab, setTab] = useState<LibraryTab>('saved');
  const [category, setCategory] = useState<TemplateCategoryId>('all');
  const [search, setSearch] = useState('');
  const [message, showMessage] = useTimedMessage(LIBRARY_MESSAGE_MS);
  const savedLabels = useSavedLabelsStore((state) => state.savedLabels);
  const { openTemplate } = useOpenInDesigner();

  const toDesigner = useCallback(() => void navigate({ to: '/designer' }), [navigate]);

  const editLabel = useCallback(
    (label: SavedLabel) => {
      openLabelInDesigner(label.size, label.elements, useDesignerStore);
      toDesigner();
    },
    [toDesigner],
  );

  const exportLabel = useCallback(
    async (label: SavedLabel) => {
      const written = await offerJsonFile(
        savedLabelFileName(label.name),
        JSON.stringify(label, null, 2),
        isDesktopHost(),
        useStorageNoticesStore.getState().report,
      );
      if (written) showMessage(exportedNotice(label.name, written));
    },
    [showMessage],
  );

  const duplicateLabel = useCallback(
    (label: SavedLabel) => {
      if (useSavedLabelsStore.getState().duplicateLabel(label.id)) showMessage(`Duplicated "${label.name}"`);
    },
    [showMessage],
  );

  const deleteLabel = useCallback(
    (label: SavedLabel) => {
      if (!window.confirm(`Delete saved label "${label.name}"?`)) return;
      if (useSavedLabelsStore.getState().deleteLabel(label.id)) showMessage(`Deleted "${label.name}"`);
    },
    [showMessage],
  );

  const listedLabels = tab === 'saved' ? filterSavedLabels(savedLabels, search) : [];
  const listedTemplates = tab === 'presets' ? filterTemplates(LABEL_TEMPLATES, category, search) : [];

  return (
    <ScreenPage maxWidth={1200}>
      <ScreenHeader
        title="Template & Label Library"
        subtitle="Browse pre-built industrial templates or organize your own customized label collection"
      >
        <Button variant="primary" size="sm" onClick={toDesigner}>
          <Plus size={14} />
          Create in Designer
        </Button>
      </ScreenHeader>

      <LocalMessage message={message} className={styles.message} />

      <div className={styles.tabs} role="tablist" aria-label="Library">
        <TabButton
          active={tab === 'saved'}
          onClick={() => setTab('saved')}
          icon={<Bookmark size={16} />}
          count={savedLabels.length}
        >
          My Saved Labels
        </TabButton>
        <TabButton
          active={tab === 'presets'}
          onClick={() => setTab('presets')}
          icon={<Sparkles size={16} />}
          count={LABEL_TEMPLATES.length}
        >
          Preset Templates
        </TabButton>
      </div>

      <div className={styles.filterRow}>
        {tab === 'presets' ? (
          <CategoryPills categories={LIBRARY_CATEGORIES} active={category} onChange={setCategory} />
        ) : (
          <p className={styles.note}>Labels saved from the Designer canvas</p>
        )}
        <SearchBox
          value={search}
          onChange={setSearch}
          placeholder={tab === 'saved' ? 'Search saved labels...' : 'Search templates...'}
          width={250}
        />
      </div>

      {tab === 'saved' && listedLabels.length === 0 && (
        <EmptyListCard
          icon={<Bookmark size={40} />}
          title="No saved labels found"
          text="Save your designs from the Label Designer to build your personal library."
          actionLabel="Design a Label Now"
          onAction={toDesigner}
          padding="60px 20px"
        />
      )}

      {listedLabels.length > 0 && (
        <div className={styles.grid} data-testid="saved-grid">
          {listedLabels.map((label, index) => (
            <SavedLabelCard
              key={label.id}
              label={label}
              paintWhenInView={index >= FIRST_SCREENFUL}
              onExport={exportLabel}
              onDuplicate={duplicateLabel}
              onDelete={deleteLabel}
              onEdit={editLabel}
            />
          ))}
        </div>
      )}

      {tab === 'presets' && (
        <div className={styles.grid} data-testid="presets-grid">
          {listedTemplates.map((template) => (
            <LibraryCard
              key={template.id}
              name={template.name}
              description={template.description}
              size={template.size}
              elements={template.elements}
              thumbnailMaxW={190}
            >
              <Button variant="secondary" size="sm" onClick={() => openTemplate(template)}>
                Use Template
                <ArrowRight size={13} />
              </Button>
            </LibraryCard>
          ))}
        </div>
      )}
    </ScreenPage>
  );
}

function TabButton({
  active,
  onClick,
  icon,
  count,
  children,
}: {
  active: boolean;
  onClick: () => void;
  icon: ReactNode;
  count: number;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      role="tab"
      aria-selected={active}
      className={active ? `${styles.tab} ${styles.activeTab}` : styles.tab}
      onClick={onClick}
    >
      {icon}
      {children}
      <span className={styles.badge}>{count}</span>
    </button>
  );
}
