import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../widgets/global.css';

function App() {
  return <div id="app">Zumeli Print</div>;
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
