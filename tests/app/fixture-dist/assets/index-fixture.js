const symbols = () => import('./symbols-fixture.js');
export { symbols };
