// One screen on a memory history, with a stand-in designer route so a test
// sees where the screen moved to; the page's default stores are routed to
// fresh ones in each test file (routedStores in tests/support/forwardingStore.ts).
import { act, render } from '@testing-library/react';
import {
  Outlet,
  RouterProvider,
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
} from '@tanstack/react-router';
import { vi } from 'vitest';
import { settle } from '../support/fakeHost';

export async function renderScreen(path: string, Screen: () => React.JSX.Element) {
  const root = createRootRoute({ component: Outlet });
  const routeTree = root.addChildren([
    createRoute({ getParentRoute: () => root, path, component: Screen }),
    createRoute({ getParentRoute: () => root, path: '/designer', component: () => <p>Designer screen</p> }),
  ]);
  const router = createRouter({ routeTree, history: createMemoryHistory({ initialEntries: [path] }) });
  vi.stubGlobal('scrollTo', () => {});
  const view = render(<RouterProvider router={router} />);
  await act(settle);
  return { ...view, router, path: () => router.state.location.pathname };
}
