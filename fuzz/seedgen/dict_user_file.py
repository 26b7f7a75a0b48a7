#!/usr/bin/env python3
"""Seeds for fuzz/targets/dict_user_file.cpp: small user dictionary files
(dict/*.dict rows, TAB-separated name=value fields), good and refused ones."""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'seeds', 'dict_user_file')
NAMES = '\tit=Corrente\ten=Current\tfr=Courant\tzh=\u7535\u6d41'

SEEDS = {
    'nominal_current': 'at=222\tsize=2\ttype=UI16\tdec=2\tmin=0\tmax=65535\trw=1\tmb=0x1234\tunit=A' + NAMES + '\n',
    'size_three': '# header\n\n\nat=224\tsize=3\ttype=UI16\tmin=0\tmax=9\tmb=0x1235' + NAMES + '\n',
    'extra_and_afe': ('at=58\tsize=2\ttype=UI16\tmin=0\tmax=1000\tmb=0x777' + NAMES + '\n'
                      'line=afe\tat=live+464\tsize=2\ttype=UI16\tmin=0\tmax=65535\tmb=0x300\tsrc=given' + NAMES + '\n'),
    'const_row': 'at=const\tsize=1\ttype=UI8\tmin=12\tmax=12\tkind=array\tco=0x2059:0' + NAMES + '\r\n',
    'pair': ('at=204\tsize=4\ttype=UI32\tmin=16\tmax=16777216\tspan=2\tmb=0x15C\tco=0x2032:0\teip=0x646F' + NAMES + '\n'
             'at=206\tsize=2\ttype=UI16\tmin=16\tmax=16777216\tspan=1\tmb=0x15B' + NAMES + '\n'),
    'duplicate_place': ('at=300\tsize=2\ttype=UI16\tmin=0\tmax=9\tco=0x2FFF:0' + NAMES + '\n'
                        'at=300\tsize=2\ttype=UI16\tmin=0\tmax=9\tco=0x2FFE:0' + NAMES + '\n'),
    'bad_utf8': 'at=300\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=5\tit=\xff\ten=a\tfr=b\tzh=c\n',
    'empty': '',
    'vc1_rows': ('line=vc1\tdict=modbus\tat=194\tsize=2\ttype=UI16\tmin=0\tmax=9000\tidx=0x0299' + NAMES + '\n'
                 'line=vc1\tdict=modbus\tat=bus+280\tsize=2\ttype=I32\tpair=1\tmin=-5\tmax=5\tidx=0x0305\n'
                 'line=vc1\tdict=canopen\tat=bus+108\tsize=1\ttype=VSTR\tlen=32\tmin=0\tmax=255\tidx=0x1008\n'),
    'vc1_generic_outside': 'line=vc1\tdict=generic\tat=134\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x10' + NAMES + '\n',
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in SEEDS.items():
        data = text.encode('utf-8', errors='surrogateescape') if 'bad_utf8' != name else text.encode('latin-1')
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main())
