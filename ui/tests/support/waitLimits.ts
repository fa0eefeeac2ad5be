// The suites' waits end as soon as the state they look for shows; their
// limits are for a loaded machine, where a render takes several times as long.
import { configure } from '@testing-library/react';

configure({ asyncUtilTimeout: 20_000 });
