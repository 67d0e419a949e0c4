"""Records tests/app/aimed_kills.txt: plays mission 1 again and again, finding when each of the
test level's ten zombies spawns and how long aimed fire at it takes, and writes the shortest
script that kills all ten. Run it again after a change to the waves, the zombies or the M9:
    python3 tests/app/record_aimed_kills.py build/ci/app/zedline tests/app/aimed_kills.txt
"""
import json, subprocess, sys, tempfile, re
Z=sys.argv[1]
OUT=sys.argv[2]
HEADER="""# Mission 1 won by aimed fire: each of the test level's ten zombies in the order the waves make
# them (named by their number in the mission), the view turned onto its head or body ten times a
# second and the M9 fired every 0.4 s, from the moment it has come within pistol range until it
# falls. Seven die by head shots and three by body hits. Made by record_aimed_kills.py.
"""
order=["Zombie Walker 1","Zombie Walker 2","Zombie Walker 3","Zombie Walker 4","Zombie Runner 5","Zombie Walker 6",
       "Zombie Runner 7","Zombie Walker 8","Zombie Heavy 9","Zombie Walker 10"]
parts={"head":"/Model/Spine/Neck/Head","body":"/Model/Spine/Body"}
def engage(name, t0, t1, part):
    out=[]; t=t0
    while t<t1-1e-6:
        out.append('%.2f call "FPS Camera" LookAt "%s%s"'%(t, name, parts[part]))
        if int(round((t-t0)/0.1))%4==2: out.append('%.2f tap Fire'%t)
        t+=0.1
    return out
def run(lines, secs):
    f=tempfile.NamedTemporaryFile('w',suffix='.txt',delete=False); f.write("\n".join(sorted(lines,key=lambda l: float(l.split()[0])))+"\n"); f.close()
    st=tempfile.mktemp()
    r=subprocess.run([Z,"run","--mission","1","--seconds",str(secs),"--input",f.name,"--json","--store",st],capture_output=True,text=True)
    return json.loads(r.stdout), r.stderr, f.name
def spawned_at(script, name, frm):
    probes=['%.2f call "%s" setpowerbar'%(frm+k*0.25,name) for k in range(160)]
    d,err,fn=run(script+probes, frm+40)
    allines=open(fn).read().splitlines()
    warned={int(m.group(1)) for m in re.finditer(r'\.txt:(\d+):', err)}
    for i,l in enumerate(allines,1):
        if name in l and 'setpowerbar' in l and i not in warned: return float(l.split()[0])
    return None
lead={"Walker":13.0,"Runner":7.0,"Heavy":9.0}
wantpart=["head","head","body","head","body","head","body","head","head","body"]
script=[]; t=8.0; plan=[]
for i,name in enumerate(order):
    s=spawned_at(script,name,t-8 if t>8 else 0)
    if s is None: print("never spawned",name); break
    start=max(t, s+lead[name.split()[1]])
    found=None
    for dt in [x*0.5 for x in range(1,40)]:
        d,_,_=run(script+engage(name,start,start+dt,wantpart[i]), start+dt+0.05)
        if d['kills']>=i+1: found=start+dt; break
        if d['outcome']!='running': break
    if found is None: print("no kill for",name,d['outcome'],d['kills'],d['health'],d['weapon']); break
    end=found+0.2
    script+=engage(name,start,end,wantpart[i]); plan.append((name,s,start,end)); print(name,"spawn",s,"engage",start,end,flush=True); t=end
d,_,_=run(script,t+8); print(d['outcome'],d['kills'],d['health'],d['weapon'],d['savedKeys'])
open(OUT,'w').write(HEADER+"\n".join(sorted(script,key=lambda l: float(l.split()[0])))+"\n")
