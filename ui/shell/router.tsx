import { createRootRoute, createRoute, createRouter, lazyRouteComponent } from '@tanstack/react-router';
import { RootLayout } from './RootLayout';
import { DashboardPage } from '../screens/DashboardPage';
import { PrintersPage } from '../screens/PrintersPage';
import { HistoryPage } from '../screens/HistoryPage';
import { SettingsPage } from '../screens/SettingsPage';
import { TemplatesPage } from '../screens/TemplatesPage';

export const RootRoute = createRootRoute({ component: RootLayout });

export const IndexRoute = createRoute({ getParentRoute: () => RootRoute, path: '/', component: DashboardPage });
// The designer and its canvas library load on the first visit, so the start-up module stays small.
export const DesignerRoute = createRoute({
  getParentRoute: () => RootRoute,
  path: '/designer',
  component: lazyRouteComponent(() => import('../designer/DesignerPage'), 'DesignerPage'),
});
export const HistoryRoute = createRoute({ getParentRoute: () => RootRoute, path: '/history', component: HistoryPage });
export const PrintersRoute = createRoute({
  getParentRoute: () => RootRoute,
  path: '/printers',
  component: PrintersPage,
});
export const SettingsRoute = createRoute({
  getParentRoute: () => RootRoute,
  path: '/settings',
  component: SettingsPage,
});
export const TemplatesRoute = createRoute({
  getParentRoute: () => RootRoute,
  path: '/templates',
  component: TemplatesPage,
});

export const routeTree = RootRoute.addChildren([
  IndexRoute,
  DesignerRoute,
  HistoryRoute,
  PrintersRoute,
  SettingsRoute,
  TemplatesRoute,
]);

// The shell opens the window on its page document, "/index.html"; that address
// is the dashboard, so the router starts from "/" instead of a not-found view.
if (window.location.pathname === '/index.html') {
  window.history.replaceState(window.history.state, '', `/${window.location.search}${window.location.hash}`);
}

export const router = createRouter({ routeTree });

declare module '@tanstack/react-router' {
  interface Register {
    router: typeof router;
  }
}
