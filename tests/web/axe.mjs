// axe-core, from the browser tests' npm packages, run on a page.
import { createRequire } from 'node:module';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// What axe finds that fails the page, one line each, naming the elements:
// anything serious or critical, a page without its level-one heading, and a
// table header that says nothing.
export async function findings(page) {
  if (!await page.evaluate(() => 'axe' in window)) await page.addScriptTag({ path: axePath });
  const { violations } = await page.evaluate(() => axe.run());
  return violations
    .filter(({ id, impact }) => impact === 'serious' || impact === 'critical' || ['page-has-heading-one', 'empty-table-header'].includes(id))
    .map(({ id, impact, nodes }) => `${impact} ${id}: ${nodes.map(({ target }) => target.join(' ')).join(', ')}`);
}
