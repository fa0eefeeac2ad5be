// Stands in for a screen whose module is not in the tree yet.
export function PendingScreen() {
  return <div style={{ padding: 32 }}>This screen is on its way.</div>;
}
