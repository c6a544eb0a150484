// Server addresses in settings: the site build lets exactly the addresses the game accepts into
// the page's security policy, and refuses to build with a wildcard, a user or password, or a bad
// port (the same table drives tests/platform/setting_address_test.cpp).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { settingAddress } from '../../hosts/web/tools/setting_address.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const table = JSON.parse(fs.readFileSync(path.join(here, '../tables/setting_addresses.json'), 'utf8'));

test('each setting value is an origin for the policy, refused, or no address, as the table says', () => {
  for (const row of table.rows) {
    const got = settingAddress(row.value);
    if (row.address) assert.deepEqual(got, { origin: row.origin }, row.value);
    else if (row.refused) assert.ok(got.error, `${row.value} must be refused, got ${JSON.stringify(got)}`);
    else assert.equal(got, 'none', row.value);
  }
});
