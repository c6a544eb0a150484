// The site's settings against their schema (docs/settings.schema.json, published for editors):
// unknown keys (a typo such as "form.rabit1") and values of the wrong form ("eight seconds" for
// httpTimeoutMs) are refused, one line per key. Every site build checks; --deploy checks the
// addresses further (deploy-check.mjs).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import Ajv from 'ajv';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SETTINGS_SCHEMA = path.resolve(here, '../../../docs/settings.schema.json');

let validate = null;
function validator() {
  if (!validate) {
    const schema = JSON.parse(fs.readFileSync(SETTINGS_SCHEMA, 'utf8'));
    validate = new Ajv({ allErrors: true, strict: false }).compile(schema);
    validate.schema = schema;
  }
  return validate;
}

// Edits between two keys, for "did you mean" (small keys, small cost).
function distance(a, b) {
  const d = Array.from({ length: a.length + 1 }, (_, i) => [i, ...Array(b.length).fill(0)]);
  for (let j = 1; j <= b.length; ++j) d[0][j] = j;
  for (let i = 1; i <= a.length; ++i)
    for (let j = 1; j <= b.length; ++j) d[i][j] = Math.min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
  return d[a.length][b.length];
}

// "field 'KEY': what is wrong" for each problem of `settings` (a parsed settings file).
export function settingsProblems(settings) {
  const v = validator();
  if (v(settings)) return [];
  const props = v.schema.properties;
  const out = new Map();
  for (const e of v.errors) {
    if (e.instancePath === '' && e.keyword === 'additionalProperties') {
      const key = e.params.additionalProperty;
      const near = Object.keys(props).map((k) => [distance(key, k), k]).sort((a, b) => a[0] - b[0])[0];
      out.set(key, `field '${key}': no such setting${near && near[0] <= 3 ? ` (did you mean '${near[1]}'?)` : ''}`);
    } else if (e.instancePath === '') {
      out.set('', `the settings must be one JSON object of strings (${e.message})`);
    } else {
      const key = e.instancePath.slice(1).replace(/~1/g, '/').replace(/~0/g, '~');
      const value = JSON.stringify(settings[key]);
      const takes = ((props[key] && props[key].description) || e.message).replace(/^Optional: /, '');
      out.set(key, `field '${key}': ${value} is refused; it takes ${takes}`);
    }
  }
  return [...out.values()];
}

// The settings file, parsed; a one-line reason when it cannot be read or is no JSON object.
export function readSettingsFile(file) {
  let text;
  try { text = fs.readFileSync(file, 'utf8'); } catch (e) { return { error: `${file}: cannot be read (${e.code || e.message})` }; }
  try {
    const settings = JSON.parse(text);
    if (!settings || typeof settings !== 'object' || Array.isArray(settings)) return { error: `${file}: must hold one JSON object ({"key": "value", ...})` };
    return { settings };
  } catch (e) { return { error: `${file}: not JSON: ${e.message}` }; }
}
