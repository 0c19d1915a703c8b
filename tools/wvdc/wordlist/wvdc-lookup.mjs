// Looks words up in a built dictionary with `wvdc lookup`: word -> meaning, for the words found.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { withoutNotes } from './forms.mjs';

export function lookUp(wvdc, dictionary, words, checkName) {
  const run = spawnSync(wvdc, ['lookup', dictionary, ...words], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
    env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' },
  });
  if (run.status !== 0 && run.status !== 1) {
    console.error(`${checkName}: wvdc failed (${run.status}): ${run.stderr}`);
    process.exit(2);
  }
  const meanings = new Map();
  for (const line of run.stdout.split('\n')) {
    const tab = line.indexOf('\t');
    if (tab > 0) meanings.set(line.slice(0, tab), line.slice(tab + 1));
  }
  return meanings;
}

// The senses of a meaning: the text between "；", without its notes in full-width parentheses.
export const senses = (meaning) => meaning.split('；').map((s) => withoutNotes(s).trim());

// A checking list's words: its lines split at tabs, without blank lines and "#" comments.
export function listRows(file) {
  return readFileSync(file, 'utf8')
    .split('\n')
    .filter((line) => line.trim() !== '' && !line.startsWith('#'))
    .map((line) => line.split('\t'));
}

// The arguments of a check: WVDC WVD.DAT LIST [MINIMUM]; exits with the usage when one is missing.
export function checkArguments(name, minimumName) {
  const [wvdc, dictionary, list, minimum] = process.argv.slice(2);
  if (!wvdc || !dictionary || !list) {
    console.error(`usage: node ${name}.mjs WVDC WVD.DAT LIST.TSV [${minimumName}]`);
    process.exit(2);
  }
  return { wvdc, dictionary, list, minimum };
}
