import { useLayoutEffect, useRef, useState } from 'react';
import { Outlet, useRouterState } from '@tanstack/react-router';
import { ExternalLink } from 'lucide-react';
import { PRODUCT_WEB_ADDRESS } from '../model/product';
import { ConnectPrinterModal } from '../printing/ConnectPrinterModal';
import { Logo } from './Logo';
import { PrinterCard } from './PrinterCard';
import { SidebarNav } from './SidebarNav';
import { StorageNotice } from './StorageNotice';
import { ViewErrorBoundary } from './ViewErrorBoundary';
import styles from './RootLayout.module.css';

const WEB_SITE_HOST = new URL(PRODUCT_WEB_ADDRESS).hostname;

export function RootLayout() {
  const [connectOpen, setConnectOpen] = useState(false);
  const mainRef = useRef<HTMLElement>(null);
  const pathname = useRouterState({ select: (state) => state.location.pathname });
  // The router resets only the window's scroll, and the page never scrolls: without this a
  // screen would open at the offset the previous one was left at.
  useLayoutEffect(() => {
    if (mainRef.current) mainRef.current.scrollTop = 0;
  }, [pathname]);
  return (
    <div className={styles.frame}>
      <aside className={styles.sidebar}>
        <div className={styles.brand}>
          <Logo size="sm" />
        </div>
        <SidebarNav />
        <div className={styles.footer}>
          <PrinterCard onOpen={() => setConnectOpen(true)} />
          {/* The shell's link opener hands target="_blank" links to the default browser. */}
          <a
            className={styles.webLink}
            href={PRODUCT_WEB_ADDRESS}
            target="_blank"
            rel="noopener noreferrer"
            title="Visit Zumeli Official Website"
          >
            <span>{WEB_SITE_HOST}</span>
            <ExternalLink size={12} />
          </a>
        </div>
      </aside>
      <main ref={mainRef} className={styles.main}>
        <ViewErrorBoundary>
          <Outlet />
        </ViewErrorBoundary>
      </main>
      <StorageNotice />
      {/* Kept mounted while closed: it probes the connected device on start and on every change. */}
      <ConnectPrinterModal open={connectOpen} onClose={() => setConnectOpen(false)} />
    </div>
  );
}
