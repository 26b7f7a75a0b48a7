# Adds the key source field (src=) to every keyed row of data/dict that has
# none yet, from the notes and the folder comments (the rule the data was
# first classified by; rows that already state a source are left alone).
# Usage: python3 tools/dictgen/add_key_sources.py data/dict
#

import glob, re, sys
root = sys.argv[1]
COLS = ['mb', 'co', 'pn', 'pb', 'eip']
VC2_EXTRA_GIVEN = {
    'header.dict': {0x3, 0x32, 0x50},
    'maps.dict': {0x225, 0x202, 0x204},
    'network.dict': set(),
}
def vc2_live_given(k):
    return 0x100 <= k <= 0x127 or 0x218 <= k <= 0x22E

def fields(ln):
    return [x for x in ln.rstrip('\n').split('\t')]

def parse(ln):
    d = {}
    for x in ln.rstrip('\n').split('\t'):
        if x.strip() and '=' in x:
            k, v = x.split('=', 1)
            d[k.strip()] = v
    return d

def noted_ours(note):
    return 'own numbering' in note or 'ours' in note

for table in ['vc2_main', 'vc2_extra', 'afe_main', 'afe_extra']:
    files = sorted(glob.glob(f'{root}/{table}/*.dict'))
    rows = {}
    data = {}
    # first pass: mb source of each row by place
    for f in files:
        lines = open(f, encoding='utf-8').read().split('\n')
        data[f] = lines
        for ln in lines:
            if not ln.strip() or ln.lstrip().startswith('#'): continue
            d = parse(ln)
            if 'mb' not in d: continue
            mb = int(d['mb'], 0)
            name = f.rsplit('/', 1)[1]
            if table == 'vc2_extra':
                if name == 'live.dict':
                    ours = not vc2_live_given(mb)
                else:
                    ours = mb not in VC2_EXTRA_GIVEN[name]
            else:
                ours = noted_ours(d.get('note', ''))
            rows[d['at'].strip()] = ours
    for f in files:
        out = []
        for ln in data[f]:
            if not ln.strip() or ln.lstrip().startswith('#'):
                out.append(ln); continue
            d = parse(ln)
            if 'src' in d:
                out.append(ln); continue
            cols = [c for c in COLS if c in d and d[c].strip() != 'none']
            if not cols:
                out.append(ln); continue
            mbours = False
            if 'mb' in cols:
                mbours = rows[d['at'].strip()]
                m = re.search(r'first Modbus register of the row at (\S+?)[;,]?(\s|$)', d.get('note', '') + ' ')
                if d.get('span', '0').strip() == '1' and m and table != 'vc2_extra':
                    partner = m.group(1).rstrip(';,')
                    mbours = mbours or rows[partner]
            if mbours and cols == ['mb']:
                src = 'ours'
            elif mbours:
                src = 'given,mb:ours'
            else:
                src = 'given'
            parts = fields(ln)
            idx = next((i for i, p in enumerate(parts) if p.startswith('it=')), len(parts))
            parts.insert(idx, 'src=' + src)
            out.append('\t'.join(parts))
        open(f, 'w', encoding='utf-8').write('\n'.join(out))
