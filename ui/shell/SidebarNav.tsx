import { useRouterState } from '@tanstack/react-router';
import { Clock, FolderOpen, LayoutDashboard, PenTool, Printer, Settings, type LucideIcon } from 'lucide-react';
import { useJobHistoryStore } from '../stores/jobHistoryStore';
import { useSavedLabelsStore } from '../stores/savedLabelsStore';
import { InAppLink } from './InAppLink';
import styles from './SidebarNav.module.css';

type EntryPath = '/' | '/designer' | '/templates' | '/history' | '/printers' | '/settings';
type CountSource = 'savedLabels' | 'jobs';

interface NavEntry {
  label: string;
  path: EntryPath;
  icon: LucideIcon;
  count?: CountSource;
}

interface NavSection {
  title: string;
  entries: NavEntry[];
}

const NAV_SECTIONS: readonly NavSection[] = [
  {
    title: 'STUDIO',
    entries: [
      { label: 'Dashboard', path: '/', icon: LayoutDashboard },
      { label: 'Label Designer', path: '/designer', icon: PenTool },
      { label: 'Templates & Library', path: '/templates', icon: FolderOpen, count: 'savedLabels' },
    ],
  },
  {
    title: 'OPERATIONS',
    entries: [
      { label: 'Print History', path: '/history', icon: Clock, count: 'jobs' },
      { label: 'Printers & Hardware', path: '/printers', icon: Printer },
    ],
  },
  { title: 'SYSTEM', entries: [{ label: 'Settings', path: '/settings', icon: Settings }] },
];

/** An entry is active on its own path and below it, so "/" is active on the dashboard alone. */
function isEntryActive(pathname: string, entryPath: string): boolean {
  return pathname === entryPath || pathname.startsWith(`${entryPath}/`);
}

export function SidebarNav() {
  const pathname = useRouterState({ select: (state) => state.location.pathname });
  const counts: Record<CountSource, number> = {
    savedLabels: useSavedLabelsStore((state) => state.savedLabels.length),
    jobs: useJobHistoryStore((state) => state.jobs.length),
  };

  return (
    <nav className={styles.nav}>
      {NAV_SECTIONS.map((section) => (
        <div key={section.title} className={styles.section}>
          <div className={styles.sectionTitle}>{section.title}</div>
          <div className={styles.entries}>
            {section.entries.map(({ label, path, icon: Icon, count }) => {
              const active = isEntryActive(pathname, path);
              const badge = count ? counts[count] : 0;
              return (
                <InAppLink
                  key={path}
                  to={path}
                  activeOptions={{ exact: path === '/' }}
                  className={active ? `${styles.entry} ${styles.active}` : styles.entry}
                  data-active={active || undefined}
                >
                  <Icon size={16} />
                  <span className={styles.label}>{label}</span>
                  {badge > 0 && <span className={styles.badge}>{badge}</span>}
                </InAppLink>
              );
            })}
          </div>
        </div>
      ))}
    </nav>
  );
}
